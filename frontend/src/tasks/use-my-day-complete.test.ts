import { describe, expect, it } from "vitest"
import type { Task } from "@/bindings"
import { toUnixSeconds } from "@/lib/dates"
import { isMyDayComplete } from "@/tasks/use-my-day-complete"

const now = new Date(2026, 0, 14, 12)
const at = (day: number, hour: number) => toUnixSeconds(new Date(2026, 0, day, hour))

function task(id: number, dueAt: number | null, completedAt: number | null): Task {
  return {
    id,
    title: `task ${id}`,
    description: null,
    priority: 3,
    dueAt,
    completedAt,
    deletedAt: null,
    createdAt: 0,
    updatedAt: 0,
    projectIds: [],
  }
}

describe("isMyDayComplete", () => {
  it.each([
    ["no tasks", [], false],
    ["only open tasks due today", [task(1, at(14, 9), null)], false],
    ["one done and one open today", [task(1, at(14, 9), at(14, 10)), task(2, at(14, 23), null)], false],
    ["every task due today done", [task(1, at(14, 9), at(14, 10)), task(2, at(14, 23), at(14, 11))], true],
    ["done today and an open one due yesterday", [task(1, at(14, 0), at(14, 10)), task(2, at(13, 9), null)], true],
    ["done today and an open one without a due date", [task(1, at(14, 9), at(14, 10)), task(2, null, null)], true],
    ["done only tomorrow's task", [task(1, at(15, 0), at(14, 10))], false],
  ])("%s: %s", (_name, tasks, complete) => {
    expect(isMyDayComplete(tasks, now)).toBe(complete)
  })
})
