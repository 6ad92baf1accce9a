import { act, renderHook, waitFor } from "@testing-library/react"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import type { Task } from "@/bindings"
import { initialTaskSorting, sortTasks, type TaskSorting } from "@/tasks/task-table-model"
import { earlyOrderMinimumLength, earlyOrderRowCount, useSortedTasks } from "@/tasks/use-sorted-tasks"
import { mockAnimationFrames, pendingAnimationFrames, runAnimationFrames } from "@/test/animation-frames"
import { makeTask } from "@/test/task-fixtures"

const collator = new Intl.Collator("en", { numeric: true })
const byTitle: TaskSorting = [{ id: "title", desc: false }]

// Ties on every key, and the list's own order far from the table's.
const longList = (length: number, changed?: number) =>
  Array.from({ length }, (_, index) =>
    makeTask(length - index, {
      priority: 1 + ((index * 7) % 5),
      dueAt: index % 3 === 0 ? null : 1_768_000_000 + (index % 11) * 3600,
      completedAt: index === changed ? 1_768_000_000 : null,
    }),
  )
const ids = (tasks: readonly Task[]) => tasks.map((task) => task.id)

beforeEach(() => {
  mockAnimationFrames()
})

afterEach(() => {
  vi.unstubAllGlobals()
})

type Props = { tasks: readonly Task[]; sorting: TaskSorting }
const render = (props: Props) =>
  renderHook(({ tasks, sorting }: Props) => useSortedTasks(tasks, sorting, collator), { initialProps: props })

describe("useSortedTasks", () => {
  it("gives a first long list its first screens in the table's order, and all of it sorted after the frame", async () => {
    const tasks = longList(earlyOrderMinimumLength + 1)
    const sorted = ids(sortTasks(tasks, initialTaskSorting, collator))
    const { result } = render({ tasks, sorting: initialTaskSorting })

    const early = ids(result.current)
    expect(early.slice(0, earlyOrderRowCount)).toStrictEqual(sorted.slice(0, earlyOrderRowCount))
    expect(early).not.toStrictEqual(sorted)
    expect([...early].sort((a, b) => a - b)).toStrictEqual([...sorted].sort((a, b) => a - b))

    expect(pendingAnimationFrames()).toBe(1)
    runAnimationFrames()
    await waitFor(() => expect(ids(result.current)).toStrictEqual(sorted))
  })

  it.each<[string, (props: Props) => Props]>([
    ["a list after an edit", ({ sorting }) => ({ tasks: longList(earlyOrderMinimumLength + 1, 5), sorting })],
    ["another sorting", ({ tasks }) => ({ tasks, sorting: byTitle })],
  ])("sorts %s in full at once, before or after the first list's full sort", async (_name, next) => {
    for (const settleFirst of [false, true]) {
      const first = { tasks: longList(earlyOrderMinimumLength + 1), sorting: initialTaskSorting }
      const { result, rerender } = render(first)
      if (settleFirst) {
        runAnimationFrames()
        await waitFor(() => expect(ids(result.current)).toStrictEqual(ids(sortTasks(first.tasks, first.sorting, collator))))
      }
      const props = next(first)
      rerender(props)
      expect(ids(result.current)).toStrictEqual(ids(sortTasks(props.tasks, props.sorting, collator)))
      // A full sort of the first list that lands late changes nothing.
      runAnimationFrames()
      await act(() => new Promise((resolve) => setTimeout(resolve, 0)))
      expect(ids(result.current)).toStrictEqual(ids(sortTasks(props.tasks, props.sorting, collator)))
    }
  })

  it("sorts a short first list, or one that follows an empty list, in full at once", () => {
    const short = longList(earlyOrderMinimumLength)
    const { result, rerender } = render({ tasks: [], sorting: initialTaskSorting })
    expect(result.current).toStrictEqual([])
    rerender({ tasks: short, sorting: initialTaskSorting })
    expect(ids(result.current)).toStrictEqual(ids(sortTasks(short, initialTaskSorting, collator)))
    expect(pendingAnimationFrames()).toBe(0)
  })
})
