import { QueryClientProvider } from "@tanstack/react-query"
import { act, renderHook, waitFor } from "@testing-library/react"
import type { ReactNode } from "react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { readFileSync, readdirSync } from "node:fs"
import { join } from "node:path"
import { createQueryClient } from "@/app/query-client"
import { useAppSyncEvents } from "@/app/use-app-sync-events"
import { TASKS_CHANGED_EVENT } from "@/bindings"
import { fetchTaskList, createTaskFromInput, saveTask, setTaskCompletion } from "@/tasks/task-commands"
import { allTasksFilterState, todayFilterState, type TaskFilterState } from "@/tasks/task-filters"
import { taskFilterKey, taskListQueryKey, taskQueryKeys } from "@/tasks/task-query-keys"
import { useTaskList } from "@/tasks/use-task-list"
import { useSaveTaskMutation, useSetTaskCompletedMutation } from "@/tasks/use-task-mutations"
import { answerCommand, emit, invokeMock, listenerCount } from "@/test/fake-shell"
import { deferred, makeTask } from "@/test/task-fixtures"

afterEach(() => {
  vi.useRealTimers()
})

function hookWrapper() {
  const queryClient = createQueryClient()
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  )
  return { queryClient, wrapper }
}

const listCalls = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "list_tasks")

describe("taskFilterKey", () => {
  it("writes the fixed keys with sorted copies and leaves the state as it was", () => {
    expect(taskFilterKey(allTasksFilterState)).toBe(
      '{"customDueEndDate":"","customDueStartDate":"","due":"any","priorities":[],"projectIds":[],"status":"all"}',
    )
    const state: TaskFilterState = { ...allTasksFilterState, priorities: [5, 1], projectIds: [10, 9] }
    expect(taskFilterKey(state)).toBe(taskFilterKey({ ...state, priorities: [1, 5] }))
    expect(taskFilterKey(state)).toContain('"projectIds":[9,10]')
    expect(state.priorities).toStrictEqual([5, 1])
    expect(state.projectIds).toStrictEqual([10, 9])
  })

  it("prefixes a list's entries by filter and local day", () => {
    const evening = new Date(2026, 0, 14, 23, 59)
    expect(taskListQueryKey(todayFilterState, evening)).toStrictEqual([
      "tasks",
      "list",
      taskFilterKey(todayFilterState),
      "2026-01-14",
    ])
    expect(taskQueryKeys.list(todayFilterState, evening, "Fallback").at(-1)).toBe("Fallback")
  })
})

describe("the task fetchers", () => {
  const pageError = new Error("the page's own")
  const calls: [string, string, () => Promise<unknown>][] = [
    ["list_tasks", "fetchTaskList", () => fetchTaskList(allTasksFilterState, new Date(), "Fallback")],
    ["set_task_completed", "setTaskCompletion", () => setTaskCompletion(1, true, "Fallback")],
    ["create_task", "createTaskFromInput", () => createTaskFromInput({ title: "a" }, "Fallback")],
    ["create_task", "saveTask (new)", () => saveTask(null, { title: "a" } as never, "Fallback")],
    ["update_task", "saveTask (existing)", () => saveTask(makeTask(4), { title: "a" } as never, "Fallback")],
  ]
  const rejections: [string, unknown, string][] = [
    ["an error record", { code: "not_found", message: "  task 4 was not found " }, "task 4 was not found"],
    ["a blank record", { code: "database", message: "   " }, "Fallback"],
    ["a plain text", "  locked  ", "locked"],
    ["a value with no text", 42, "Fallback"],
  ]

  it.each(calls.flatMap(([cmd, name, call]) => rejections.map(([what, value, text]) => [name, what, cmd, call, value, text] as const)))(
    "%s turns %s into an Error",
    async (_name, _what, cmd, call, value, text) => {
      answerCommand(cmd, () => Promise.reject(value))
      const failure = await call().catch((error: unknown) => error)
      expect(failure).toBeInstanceOf(Error)
      expect((failure as Error).message).toBe(text)
    },
  )

  it.each(calls)("%s passes the page's own Error on as the same object (%s)", async (cmd, _name, call) => {
    answerCommand(cmd, () => Promise.reject(pageError))
    await expect(call()).rejects.toBe(pageError)
  })

  it("sends the request forms exactly", async () => {
    answerCommand("list_tasks", () => Promise.resolve([]))
    answerCommand("update_task", () => Promise.resolve(makeTask(4)))
    answerCommand("set_task_completed", () => Promise.resolve(makeTask(4)))
    await expect(fetchTaskList(allTasksFilterState, new Date(), "F")).resolves.toStrictEqual({ tasks: [] })
    const input = { title: "a", description: null, priority: 2, dueAt: null, completed: false, projectIds: [] }
    await saveTask(makeTask(4), input, "F")
    await setTaskCompletion(4, false, "F")
    expect(invokeMock.mock.calls).toStrictEqual([
      ["list_tasks", { filters: { deleted: false } }],
      ["update_task", { id: 4, input }],
      ["set_task_completed", { id: 4, completed: false }],
    ])
  })

  it("are the only page modules besides the bindings that name task commands", () => {
    const root = join(__dirname, "..")
    const files = (readdirSync(root, { recursive: true }) as string[]).filter(
      (file) => /\.tsx?$/.test(file) && !/\.test\.tsx?$/.test(file) && !file.startsWith("test/"),
    )
    const naming = files.filter((file) =>
      /"(list_tasks|set_task_completed|create_task|update_task|get_task|delete_task|restore_task)"|commands\.(listTasks|setTaskCompleted|createTask|updateTask|getTask|deleteTask|restoreTask)\b/.test(
        readFileSync(join(root, file), "utf8"),
      ),
    )
    expect(naming.sort()).toStrictEqual(["bindings.ts", join("tasks", "task-commands.ts")])
  })
})

describe("useTaskList", () => {
  it("keeps the previous rows without loading while a new key fetches", async () => {
    const second = deferred<unknown>()
    answerCommand("list_tasks", () => Promise.resolve([makeTask(1)]))
    const { wrapper } = hookWrapper()
    const { result, rerender } = renderHook(({ state }) => useTaskList(state, "F"), {
      wrapper,
      initialProps: { state: allTasksFilterState },
    })
    await waitFor(() => expect(result.current.isSuccess).toBe(true))
    answerCommand("list_tasks", () => second.promise)
    rerender({ state: todayFilterState })
    expect(result.current.isLoading).toBe(false)
    expect(result.current.data?.tasks.map((task) => task.id)).toStrictEqual([1])
    await act(async () => second.resolve([makeTask(2)]))
    await waitFor(() => expect(result.current.data?.tasks.map((task) => task.id)).toStrictEqual([2]))
  })

  it("fetches again for the new day just after local midnight", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] })
    vi.setSystemTime(new Date(2026, 0, 14, 23, 59, 30))
    answerCommand("list_tasks", () => Promise.resolve([]))
    const { wrapper } = hookWrapper()
    // The fetch starts from the effects the render has run.
    renderHook(() => useTaskList(todayFilterState, "F"), { wrapper })
    expect(listCalls()).toStrictEqual([["list_tasks", { filters: { deleted: false, dueAtStart: 1768366800, dueAtEnd: 1768453200 } }]])
    act(() => vi.advanceTimersByTime(31_000))
    expect(listCalls().at(-1)).toStrictEqual(["list_tasks", { filters: { deleted: false, dueAtStart: 1768453200, dueAtEnd: 1768539600 } }])
  })
})

describe("the task mutations", () => {
  function observedList() {
    const { queryClient, wrapper } = hookWrapper()
    const view = renderHook(
      () => ({ list: useTaskList(allTasksFilterState, "F"), complete: useSetTaskCompletedMutation("F"), save: useSaveTaskMutation("F") }),
      { wrapper },
    )
    return { queryClient, ...view }
  }

  it("stay pending until a held refetch of a shown list is in", async () => {
    answerCommand("list_tasks", () => Promise.resolve([makeTask(1)]))
    const { result } = observedList()
    await waitFor(() => expect(result.current.list.isSuccess).toBe(true))
    const refetch = deferred<unknown>()
    answerCommand("list_tasks", () => refetch.promise)
    answerCommand("set_task_completed", () => Promise.resolve(makeTask(1, { completedAt: 5 })))
    let settled = false
    act(() => void result.current.complete.mutateAsync({ taskId: 1, completed: true }).then(() => (settled = true)))
    await waitFor(() => expect(listCalls()).toHaveLength(2))
    // The pending state reaches the hook through the query library's zero-delay timer.
    await waitFor(() => expect(result.current.complete.isPending).toBe(true))
    expect(settled).toBe(false)
    await act(async () => refetch.resolve([makeTask(1, { completedAt: 5 })]))
    await waitFor(() => expect(settled).toBe(true))
  })

  it("succeed even when the refetch fails", async () => {
    answerCommand("list_tasks", () => Promise.resolve([]))
    const { result } = observedList()
    await waitFor(() => expect(result.current.list.isSuccess).toBe(true))
    answerCommand("list_tasks", () => Promise.reject({ code: "database", message: "database error: locked" }))
    answerCommand("update_task", () => Promise.resolve(makeTask(1)))
    const input = { title: "a", description: null, priority: 3, dueAt: null, completed: false, projectIds: [] }
    await act(() => result.current.save.mutateAsync({ task: makeTask(1), input }))
    await waitFor(() => expect(result.current.list.error?.message).toBe("database error: locked"))
  })

  // The back end announces a change before it answers: the event's refetch is joined, not
  // restarted. A refetch begun before the change was sent is restarted.
  it.each([
    ["joins the refetch its own change event started", "during", 2],
    ["restarts a refetch an earlier event started", "before", 3],
  ] as const)("%s", async (_name, eventAt, lists) => {
    answerCommand("list_tasks", () => Promise.resolve([makeTask(1)]))
    const { wrapper } = hookWrapper()
    const { result } = renderHook(
      () => {
        useAppSyncEvents()
        return { list: useTaskList(allTasksFilterState, "F"), complete: useSetTaskCompletedMutation("F") }
      },
      { wrapper },
    )
    await waitFor(() => expect(result.current.list.isSuccess).toBe(true))
    await waitFor(() => expect(listenerCount(TASKS_CHANGED_EVENT)).toBe(1))
    const refetch = deferred<unknown>()
    answerCommand("list_tasks", () => refetch.promise)
    if (eventAt === "before") act(() => emit(TASKS_CHANGED_EVENT))
    answerCommand("set_task_completed", async () => {
      if (eventAt === "during") emit(TASKS_CHANGED_EVENT)
      return makeTask(1, { completedAt: 5 })
    })
    let settled = false
    act(() => void result.current.complete.mutateAsync({ taskId: 1, completed: true }).then(() => (settled = true)))
    await waitFor(() => expect(invokeMock.mock.calls.some(([cmd]) => cmd === "set_task_completed")).toBe(true))
    // The change is in and its invalidation has joined or restarted the held refetch.
    await waitFor(() => expect(listCalls()).toHaveLength(lists))
    await waitFor(() => expect(result.current.complete.isPending).toBe(true))
    expect(settled).toBe(false)
    await act(async () => refetch.resolve([makeTask(1, { completedAt: 5 })]))
    await waitFor(() => expect(settled).toBe(true))
    expect(listCalls()).toHaveLength(lists)
  })

  it("invalidate nothing when they fail", async () => {
    answerCommand("list_tasks", () => Promise.resolve([]))
    const { result } = observedList()
    await waitFor(() => expect(result.current.list.isSuccess).toBe(true))
    answerCommand("set_task_completed", () => Promise.reject({ code: "not_found", message: "task 1 was not found" }))
    await act(() => result.current.complete.mutateAsync({ taskId: 1, completed: true }).catch(() => {}))
    await waitFor(() => expect(result.current.complete.error?.message).toBe("task 1 was not found"))
    expect(listCalls()).toHaveLength(1)
  })
})
