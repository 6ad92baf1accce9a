import { QueryClient } from "@tanstack/react-query"
import { describe, expect, it } from "vitest"
import type { Task } from "@/bindings"
import { allTasksFilterState } from "@/tasks/task-filters"
import { shareTaskList } from "@/tasks/task-list-sharing"
import { taskQueries } from "@/tasks/task-query-keys"
import { makeTask } from "@/test/task-fixtures"

const list = (...tasks: Task[]) => ({ tasks })
// Fresh objects of the same content, as a parsed reply gives them.
const reparsed = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T

describe("shareTaskList", () => {
  const earlier = list(makeTask(1, { description: "Notes", dueAt: 10, completedAt: 20, projectIds: [4, 5] }), makeTask(2), makeTask(3))

  it("keeps the earlier list itself when nothing changed", () => {
    expect(shareTaskList(earlier, reparsed(earlier))).toBe(earlier)
  })

  it.each<[string, Partial<Task>]>([
    ["a text", { title: "Renamed" }],
    ["values that became null", { description: null, dueAt: null, completedAt: null }],
    ["a project list of the same length", { projectIds: [4, 6] }],
    ["a longer project list", { projectIds: [4, 5, 6] }],
  ])("takes the new object of a task with %s and keeps the others", (_name, change) => {
    const next = reparsed(earlier)
    Object.assign(next.tasks[0], change)
    const shared = shareTaskList(earlier, next) as typeof earlier
    expect(shared.tasks[0]).toBe(next.tasks[0])
    expect(shared.tasks[1]).toBe(earlier.tasks[1])
    expect(shared.tasks[2]).toBe(earlier.tasks[2])
  })

  it("matches tasks by id when the order changed, one left and one came", () => {
    const next = reparsed(list(earlier.tasks[2], makeTask(9), earlier.tasks[0]))
    const shared = shareTaskList(earlier, next) as typeof earlier
    expect(shared).not.toBe(earlier)
    expect(shared.tasks[0]).toBe(earlier.tasks[2])
    expect(shared.tasks[1]).toBe(next.tasks[1])
    expect(shared.tasks[2]).toBe(earlier.tasks[0])
  })

  it("takes a new list when one task left at the end", () => {
    const shared = shareTaskList(earlier, reparsed(list(...earlier.tasks.slice(0, 2)))) as typeof earlier
    expect(shared).not.toBe(earlier)
    expect(shared.tasks).toHaveLength(2)
    shared.tasks.forEach((task, index) => expect(task).toBe(earlier.tasks[index]))
  })

  it("counts a field only one of the two objects has as a change", () => {
    const next = reparsed(earlier)
    Object.assign(next.tasks[1], { extra: 1 })
    expect((shareTaskList(earlier, next) as typeof earlier).tasks[1]).toBe(next.tasks[1])
    const fewer = reparsed(earlier)
    delete (fewer.tasks[1] as Partial<Task>).deletedAt
    expect((shareTaskList(earlier, fewer) as typeof earlier).tasks[1]).toBe(fewer.tasks[1])
  })

  it("passes anything but two lists through", () => {
    const next = reparsed(earlier)
    expect(shareTaskList(undefined, next)).toBe(next)
    expect(shareTaskList({ other: 1 }, next)).toBe(next)
  })
})

describe("the list query", () => {
  it("keeps the objects of unchanged tasks, matched by id, when it is fetched again", async () => {
    const queryClient = new QueryClient()
    const replies = [list(makeTask(1), makeTask(2)), list(makeTask(2, { title: "Renamed" }), makeTask(1))]
    const options = { ...taskQueries.list(allTasksFilterState, new Date(2026, 0, 14), "failed"), queryFn: async () => reparsed(replies.shift()!) }
    await queryClient.fetchQuery(options)
    const first = queryClient.getQueryData(options.queryKey)!
    await queryClient.fetchQuery({ ...options, staleTime: 0 })
    const second = queryClient.getQueryData(options.queryKey)!
    expect(second.tasks[1]).toBe(first.tasks[0])
    expect(second.tasks[0].title).toBe("Renamed")
  })
})
