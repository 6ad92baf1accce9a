// Local dates under America/New_York: 2026-03-08 has 23 hours, 2026-11-01 has 25.
import { describe, expect, it } from "vitest"
import {
  allTasksFilterState,
  applyTaskFilterChange,
  isDefaultTaskFilterState,
  todayFilterState,
  toggleInAscendingList,
  toTaskFilters,
  withoutMissingProjects,
  type TaskFilterState,
} from "@/tasks/task-filters"

const morning = new Date(2026, 0, 14, 9) // 1768399200
const state = (change: Partial<TaskFilterState>): TaskFilterState => ({ ...allTasksFilterState, ...change })

describe("toTaskFilters", () => {
  it("sends exactly {deleted: false} for the all-tasks state", () => {
    expect(JSON.stringify(toTaskFilters(allTasksFilterState, morning))).toBe('{"deleted":false}')
  })

  it.each<[string, Partial<TaskFilterState>, Date, object]>([
    ["active", { status: "active" }, morning, { deleted: false, completed: false }],
    ["completed", { status: "completed" }, morning, { deleted: false, completed: true }],
    ["today", { due: "today" }, morning, { deleted: false, dueAtStart: 1768366800, dueAtEnd: 1768453200 }],
    [
      "today on the 23-hour day",
      { due: "today" },
      new Date(2026, 2, 8, 12),
      { deleted: false, dueAtStart: 1772946000, dueAtEnd: 1773028800 },
    ],
    [
      "today on the 25-hour day",
      { due: "today", status: "completed" },
      new Date(2026, 10, 1, 12),
      { deleted: false, completed: true, dueAtStart: 1793505600, dueAtEnd: 1793595600 },
    ],
    [
      "upcoming and active",
      { due: "upcoming", status: "active" },
      morning,
      { deleted: false, completed: false, dueAtStart: 1768453200, hasDue: true },
    ],
    [
      "upcoming on the 23-hour day",
      { due: "upcoming" },
      new Date(2026, 2, 8, 12),
      { deleted: false, dueAtStart: 1773028800, hasDue: true },
    ],
    ["overdue with status all", { due: "overdue" }, morning, { deleted: false, dueAtEnd: 1768399200, completed: false }],
    [
      "overdue with status completed",
      { due: "overdue", status: "completed" },
      morning,
      { deleted: false, dueAtEnd: 1768399200, completed: false },
    ],
    ["no due date, completed", { due: "no-due", status: "completed" }, morning, { deleted: false, completed: true, hasDue: false }],
    ["has due date", { due: "has-due" }, morning, { deleted: false, hasDue: true }],
    [
      "custom range given backwards",
      { due: "custom", customDueStartDate: "2026-03-10", customDueEndDate: "2026-03-05" },
      morning,
      { deleted: false, dueAtStart: 1772686800, dueAtEnd: 1773201600 },
    ],
    [
      "custom range over the 23-hour day",
      { due: "custom", customDueStartDate: "2026-03-08", customDueEndDate: "2026-03-08" },
      morning,
      { deleted: false, dueAtStart: 1772946000, dueAtEnd: 1773028800 },
    ],
    ["custom range with only an end", { due: "custom", customDueEndDate: "2026-03-10" }, morning, { deleted: false, dueAtEnd: 1773201600 }],
    ["custom range without dates", { due: "custom" }, morning, { deleted: false }],
    [
      "custom range with a half-typed end",
      { due: "custom", customDueStartDate: "2026-03-05", customDueEndDate: "2026-0" },
      morning,
      { deleted: false, dueAtStart: 1772686800 },
    ],
    ["custom range with no such day", { due: "custom", customDueStartDate: "2026-02-30" }, morning, { deleted: false }],
    ["custom dates kept but unused", { due: "any", customDueStartDate: "2026-03-05" }, morning, { deleted: false }],
    [
      "priorities and projects in the state's order",
      { priorities: [1, 5], projectIds: [2, 7] },
      morning,
      { deleted: false, priorities: [1, 5], projectIds: [2, 7] },
    ],
  ])("%s", (_name, change, now, expected) => {
    expect(toTaskFilters(state(change), now)).toStrictEqual(expected)
  })
})

describe("applyTaskFilterChange", () => {
  it.each<[string, Partial<TaskFilterState>, Partial<TaskFilterState>, Date, Partial<TaskFilterState>]>([
    ["overdue sets active", {}, { due: "overdue" }, morning, { due: "overdue", status: "active" }],
    ["all after overdue resets due", { due: "overdue", status: "active" }, { status: "all" }, morning, { due: "any", status: "all" }],
    [
      "completed after overdue resets due",
      { due: "overdue", status: "active" },
      { status: "completed" },
      morning,
      { due: "any", status: "completed" },
    ],
    ["active keeps overdue", { due: "overdue", status: "active" }, { status: "active" }, morning, { due: "overdue", status: "active" }],
    ["completed keeps today", { due: "today" }, { status: "completed" }, morning, { due: "today", status: "completed" }],
    [
      "custom from today",
      { due: "today" },
      { due: "custom" },
      morning,
      { due: "custom", customDueStartDate: "1970-01-01", customDueEndDate: "2026-01-14" },
    ],
    [
      "custom from overdue keeps active",
      { due: "overdue", status: "active" },
      { due: "custom" },
      morning,
      { due: "custom", status: "active", customDueStartDate: "1970-01-01", customDueEndDate: "2026-01-14" },
    ],
    [
      "custom from upcoming",
      { due: "upcoming" },
      { due: "custom" },
      morning,
      { due: "custom", customDueStartDate: "2026-01-15", customDueEndDate: "2099-12-31" },
    ],
    [
      "custom from any",
      {},
      { due: "custom" },
      morning,
      { due: "custom", customDueStartDate: "2025-01-14", customDueEndDate: "2027-01-14" },
    ],
    [
      "custom from no due date on 29 February",
      { due: "no-due" },
      { due: "custom" },
      new Date(2028, 1, 29, 9),
      { due: "custom", customDueStartDate: "2027-02-28", customDueEndDate: "2029-02-28" },
    ],
    [
      "custom from has due date overwrites typed dates",
      { due: "has-due", customDueStartDate: "2020-05-05", customDueEndDate: "2020-06-06" },
      { due: "custom" },
      morning,
      { due: "custom", customDueStartDate: "2025-01-14", customDueEndDate: "2027-01-14" },
    ],
    [
      "custom while custom changes nothing",
      { due: "custom", customDueStartDate: "2020-05-05", customDueEndDate: "" },
      { due: "custom" },
      morning,
      { due: "custom", customDueStartDate: "2020-05-05", customDueEndDate: "" },
    ],
    [
      "a typed date is taken as it is",
      { due: "custom", customDueStartDate: "2020-05-05" },
      { customDueEndDate: "2020-04-01" },
      morning,
      { due: "custom", customDueStartDate: "2020-05-05", customDueEndDate: "2020-04-01" },
    ],
    ["an unknown status is ignored", { status: "active" }, { status: "done" as never }, morning, { status: "active" }],
    ["an unknown due option is ignored", { due: "today" }, { due: "later" as never }, morning, { due: "today" }],
  ])("%s", (_name, before, change, now, expected) => {
    const previous = state(before)
    const snapshot = structuredClone(previous)
    expect(applyTaskFilterChange(previous, change, now)).toStrictEqual(state({ ...before, ...expected }))
    expect(previous).toStrictEqual(snapshot)
  })
})

describe("isDefaultTaskFilterState", () => {
  it("holds for the all-tasks state only, and not after visiting a custom range", () => {
    expect(isDefaultTaskFilterState(allTasksFilterState)).toBe(true)
    expect(isDefaultTaskFilterState(todayFilterState)).toBe(false)
    const visited = applyTaskFilterChange(applyTaskFilterChange(allTasksFilterState, { due: "custom" }, morning), {
      due: "any",
    })
    expect(visited.due).toBe("any")
    expect(isDefaultTaskFilterState(visited)).toBe(false)
    expect(isDefaultTaskFilterState(state({ projectIds: [3] }))).toBe(false)
  })
})

describe("toggleInAscendingList", () => {
  it("keeps the list ascending, numerically, without changing the given one", () => {
    const five = [5]
    expect(toggleInAscendingList(five, 1, true)).toStrictEqual([1, 5])
    expect(toggleInAscendingList([9], 10, true)).toStrictEqual([9, 10])
    expect(toggleInAscendingList([1, 5], 5, false)).toStrictEqual([1])
    expect(five).toStrictEqual([5])
  })
})

describe("withoutMissingProjects", () => {
  const listed = [{ id: 2 }, { id: 5 }]
  it("drops the ids that are no longer listed and keeps the rest of the state", () => {
    const before = state({ status: "active", projectIds: [2, 3, 5, 9] })
    expect(withoutMissingProjects(before, listed)).toStrictEqual({ ...before, projectIds: [2, 5] })
    expect(before.projectIds).toStrictEqual([2, 3, 5, 9])
    expect(withoutMissingProjects(state({ projectIds: [3] }), [])).toStrictEqual(state({ projectIds: [] }))
  })

  it("gives the same state when every id is listed", () => {
    const kept = state({ projectIds: [5] })
    expect(withoutMissingProjects(kept, listed)).toBe(kept)
    expect(withoutMissingProjects(allTasksFilterState, [])).toBe(allTasksFilterState)
  })
})
