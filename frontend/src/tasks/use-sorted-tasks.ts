// The tasks in the table's order. The first long list a table shows is given first with only
// its first screens in order (the others follow unsorted and are never drawn: a table that
// showed nothing is at its top) and sorted in full just after that frame is painted, so its
// first rows are on screen long before a million tasks are sorted. Every later list, sorting
// or language is sorted in full at once.
import { useEffect, useMemo, useState } from "react"
import type { Task } from "@/bindings"
import { sortFirstTasks, sortTasks, type TaskSorting } from "@/tasks/task-table-model"

// Longer lists take longer than a frame to sort.
export const earlyOrderMinimumLength = 10_000
// More rows than any window shows at once, with the virtualiser's overscan.
export const earlyOrderRowCount = 256

type Order = { tasks: readonly Task[]; sorting: TaskSorting; collator: Intl.Collator }
type SortedOrder = Order & { sorted: Task[] }

const sameOrder = (a: Order | null | undefined, b: Order) =>
  a?.tasks === b.tasks && a.sorting === b.sorting && a.collator === b.collator

// Runs the work in a task after the next frame's paint; the returned function cancels it.
function afterNextPaint(work: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0)
  })
  return () => {
    cancelAnimationFrame(frame)
    clearTimeout(timer)
  }
}

export function useSortedTasks(tasks: readonly Task[], sorting: TaskSorting, collator: Intl.Collator): readonly Task[] {
  const order: Order = { tasks, sorting, collator }
  // The first list with tasks while it waits for its full sort, when it is long enough to be
  // given early; null once it is sorted or was not long enough, or another list came first;
  // undefined until then.
  const [early, setEarly] = useState<Order | null | undefined>(undefined)
  const [sortedEarly, setSortedEarly] = useState<SortedOrder | null>(null)
  let pending = early
  if (pending === undefined && tasks.length > 0) {
    pending = tasks.length > earlyOrderMinimumLength ? order : null
    setEarly(pending)
  } else if (pending && !sameOrder(pending, order)) {
    pending = null
    setEarly(null)
  }
  // The early list's full sort is let go as soon as another list is shown.
  if (sortedEarly !== null && !sameOrder(sortedEarly, order)) setSortedEarly(null)
  const fullyEarly = sameOrder(sortedEarly, order) ? sortedEarly : null
  const isEarly = pending !== null && pending !== undefined && fullyEarly === null

  const sorted = useMemo(
    () =>
      fullyEarly !== null
        ? fullyEarly.sorted
        : isEarly
          ? sortFirstTasks(tasks, sorting, collator, earlyOrderRowCount)
          : sortTasks(tasks, sorting, collator),
    [fullyEarly, isEarly, tasks, sorting, collator],
  )
  useEffect(() => {
    if (!isEarly) return
    return afterNextPaint(() => {
      setSortedEarly({ tasks, sorting, collator, sorted: sortTasks(tasks, sorting, collator) })
      setEarly(null)
    })
  }, [isEarly, tasks, sorting, collator])
  return sorted
}
