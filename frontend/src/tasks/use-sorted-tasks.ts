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
// The first list with tasks, when it is long enough to be given early, with its full sort once
// that has run; null once another list came, or when the first was not long enough; undefined
// until a list with tasks comes.
type EarlyList = { order: Order; sorted: Task[] | null } | null | undefined

const sameOrder = (a: Order, b: Order) => a.tasks === b.tasks && a.sorting === b.sorting && a.collator === b.collator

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
  const [early, setEarly] = useState<EarlyList>(undefined)
  let current = early
  if (current === undefined && tasks.length > 0) {
    current = tasks.length > earlyOrderMinimumLength ? { order, sorted: null } : null
    setEarly(current)
  } else if (current && !sameOrder(current.order, order)) {
    // The early list and its full sort are let go as soon as another list is shown.
    current = null
    setEarly(null)
  }
  const fullyEarly = current?.sorted ?? null
  const isEarly = current !== null && current !== undefined && fullyEarly === null

  const sorted = useMemo(
    () =>
      fullyEarly !== null
        ? fullyEarly
        : isEarly
          ? sortFirstTasks(tasks, sorting, collator, earlyOrderRowCount)
          : sortTasks(tasks, sorting, collator),
    [fullyEarly, isEarly, tasks, sorting, collator],
  )
  useEffect(() => {
    if (!isEarly) return
    return afterNextPaint(() => {
      const sortedOrder: Order = { tasks, sorting, collator }
      const full = sortTasks(tasks, sorting, collator)
      setEarly((shown) => (shown && sameOrder(shown.order, sortedOrder) ? { order: shown.order, sorted: full } : shown))
    })
  }, [isEarly, tasks, sorting, collator])
  return sorted
}
