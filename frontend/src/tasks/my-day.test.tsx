import { QueryClientProvider } from "@tanstack/react-query"
import { act, renderHook, waitFor } from "@testing-library/react"
import type { ReactNode } from "react"
import { toast } from "sonner"
import { afterEach, describe, expect, it, vi } from "vitest"
import { createQueryClient } from "@/app/query-client"
import { countMyDayStats } from "@/tasks/my-day-stats"
import { isVisibleInMyDay, myDayFilterState, type PastDueRange } from "@/tasks/my-day-tasks"
import { toTaskFilters } from "@/tasks/task-filters"
import { useQuickAdd } from "@/tasks/use-quick-add"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { deferred, localSeconds, makeTask } from "@/test/task-fixtures"

afterEach(() => {
  vi.useRealTimers()
})

const reference = new Date(2026, 0, 14, 9) // 2026-01-14 09:00

describe("myDayFilterState", () => {
  it.each<[PastDueRange, object]>([
    ["yesterday", { deleted: false, dueAtStart: 1768280400, dueAtEnd: 1768453200 }],
    ["last-7-days", { deleted: false, dueAtStart: 1767762000, dueAtEnd: 1768453200 }],
    ["last-30-days", { deleted: false, dueAtStart: 1765774800, dueAtEnd: 1768453200 }],
    ["all", { deleted: false, dueAtEnd: 1768453200 }],
  ])("%s", (range, filters) => {
    expect(toTaskFilters(myDayFilterState(range, reference), reference)).toStrictEqual(filters)
  })
})

describe("counting and listing My Day", () => {
  const evening = new Date(2026, 0, 14, 20)
  // [task, listed unchecked, listed checked]; counted as [due today open, done, past due open].
  const cases = [
    ["open, due today 08:00 (seen at 20:00)", makeTask(1, { dueAt: localSeconds(2026, 1, 14, 8) }), true, true, [1, 0, 0]],
    ["done, due today", makeTask(2, { dueAt: localSeconds(2026, 1, 14, 23, 59), completedAt: 1 }), true, true, [0, 1, 0]],
    ["open, due yesterday", makeTask(3, { dueAt: localSeconds(2026, 1, 13, 12) }), false, true, [0, 0, 1]],
    ["done, due yesterday", makeTask(4, { dueAt: localSeconds(2026, 1, 13, 12), completedAt: localSeconds(2026, 1, 14, 8) }), false, false, [0, 0, 0]],
    ["open, due tomorrow at midnight", makeTask(5, { dueAt: localSeconds(2026, 1, 15) }), false, false, [0, 0, 0]],
    ["open, due at today's midnight", makeTask(6, { dueAt: localSeconds(2026, 1, 14) }), true, true, [1, 0, 0]],
    ["without a due date", makeTask(7), false, false, [0, 0, 0]],
  ] as const

  it.each(cases)("%s", (_name, task, unchecked, checked, counts) => {
    expect(isVisibleInMyDay(task, evening, false)).toBe(unchecked)
    expect(isVisibleInMyDay(task, evening, true)).toBe(checked)
    const stats = countMyDayStats([task], evening)
    expect([stats.activeDueToday, stats.completedDueToday, stats.activePastDue]).toStrictEqual(counts)
  })

  it("counts the whole fixture at once", () => {
    expect(countMyDayStats(cases.map(([, task]) => task), evening)).toStrictEqual({
      activeDueToday: 2,
      completedDueToday: 1,
      activePastDue: 1,
    })
  })
})

describe("useQuickAdd", () => {
  function quickAdd() {
    const queryClient = createQueryClient()
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
    )
    return renderHook(() => useQuickAdd(), { wrapper })
  }
  const creates = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "create_task")

  it("sends nothing for blanks", async () => {
    const { result } = quickAdd()
    act(() => result.current.setText("   "))
    await act(async () => expect(await result.current.submit()).toBe(false))
    expect(creates()).toStrictEqual([])
  })

  it("sends the exact input once, even when submitted twice, and clears the text", async () => {
    vi.useFakeTimers({ toFake: ["Date"] })
    vi.setSystemTime(new Date(2026, 0, 14, 9, 15))
    const held = deferred<unknown>()
    answerCommand("create_task", () => held.promise)
    const { result } = quickAdd()
    act(() => result.current.setText("  Buy bread "))
    let first: Promise<boolean> = Promise.resolve(false)
    let second: Promise<boolean> = Promise.resolve(false)
    act(() => {
      first = result.current.submit()
      second = result.current.submit()
    })
    expect(await second).toBe(false)
    // The pending state reaches the hook through the query library's zero-delay timer.
    await waitFor(() => expect(result.current.isAdding).toBe(true))
    await act(async () => held.resolve(makeTask(1)))
    expect(await first).toBe(true)
    expect(creates()).toStrictEqual([
      ["create_task", { input: { completed: false, dueAt: localSeconds(2026, 1, 14, 23, 59), priority: 3, title: "Buy bread" } }],
    ])
    expect(result.current.text).toBe("")
  })

  it("keeps the text and shows a toast when the add fails", async () => {
    answerCommand("create_task", () => Promise.reject({ code: "database", message: "  " }))
    const { result } = quickAdd()
    act(() => result.current.setText("Buy bread"))
    await act(async () => expect(await result.current.submit()).toBe(true))
    expect(result.current.text).toBe("Buy bread")
    expect(vi.mocked(toast.error).mock.calls).toStrictEqual([["Unable to add the task", undefined]])
  })
})
