// Where the keyboard focus goes when a completion from a row's checkbox takes the row out of
// the list (the "Active" status, My Day's open tasks): to the checkbox of the row now in its
// place, the one before at the end, or the list itself when it is empty, instead of the page.
// Only a lost focus (on the page itself) is moved: one the user took elsewhere stays there.
import { useCallback, useEffect, useLayoutEffect, useRef, type RefObject } from "react"
import type { TaskRowView } from "@/tasks/task-table-model"

type Pending = { id: number; index: number }

// The row to focus once the row at `index` has left: the one in its place, else the last one.
function rowAfterRemoval<Row>(rows: readonly Row[], index: number): Row | undefined {
  return rows[Math.min(index, rows.length - 1)]
}

// `frame` holds the table, or the empty list's box (focusable) once no row is left.
export function useCompletionFocus(rows: readonly TaskRowView[], frame: RefObject<HTMLElement | null>) {
  const pending = useRef<Pending | null>(null)
  const shown = useRef(rows)
  useLayoutEffect(() => {
    shown.current = rows
  })

  useEffect(() => {
    const target = pending.current
    if (!target || rows.some((row) => row.id === target.id)) return
    pending.current = null
    const root = frame.current
    const active = document.activeElement
    if (!root || (active !== null && active !== document.body)) return
    const next = rowAfterRemoval(rows, target.index)
    const checkbox = next ? root.querySelector<HTMLElement>(`[data-task-id="${next.id}"] [role=checkbox]`) : null
    ;(checkbox ?? root).focus()
  }, [rows, frame])

  // Called as a row's checkbox changes its task: a change made from the focused checkbox hands
  // the focus on if the row leaves; any other change, or a focus moved on, forgets it.
  const noteCompletionChange = useCallback(
    (row: TaskRowView) => {
      const focusedRow = document.activeElement?.closest("[data-task-id]")
      const index = shown.current.findIndex((each) => each.id === row.id)
      const fromCheckbox = document.activeElement?.getAttribute("role") === "checkbox"
      pending.current =
        fromCheckbox && focusedRow?.getAttribute("data-task-id") === String(row.id) && frame.current?.contains(focusedRow)
          ? { id: row.id, index }
          : null
    },
    [frame],
  )

  const forgetCompletion = useCallback(() => {
    pending.current = null
  }, [])

  return { noteCompletionChange, forgetCompletion }
}
