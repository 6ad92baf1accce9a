// Where the keyboard focus goes when a change takes the row that held it out of the list (a
// completion from its checkbox or a save from its editor, under the "Active" status or in My
// Day): to the checkbox of the row now in its place, the one before at the end, or the list
// itself when it is empty, instead of the page. Only a lost focus (on the page itself) is
// moved: one the user took elsewhere stays there.
import { useCallback, useEffect, useLayoutEffect, useRef, type FocusEvent, type RefObject } from "react"
import type { TaskRowView } from "@/tasks/task-table-model"

type Pending = { id: number; index: number }

// What the focus rules need of a row shown: its task's id.
type ShownRow = { readonly id: number }

// The row to focus once the row at `index` has left: the one in its place, else the last one.
function rowAfterRemoval<Row>(rows: readonly Row[], index: number): Row | undefined {
  return rows[Math.min(index, rows.length - 1)]
}

// What takes the focus in `root` (the table, or the empty list's box) once the row at `index`
// has left `rows`.
export function focusAfterRowRemoval(root: HTMLElement, rows: readonly ShownRow[], index: number): HTMLElement {
  const next = rowAfterRemoval(rows, index)
  return (next ? root.querySelector<HTMLElement>(`[data-task-id="${next.id}"] [role=checkbox]`) : null) ?? root
}

// `frame` holds the table, or the empty list's box (focusable) once no row is left. The frame
// reports with `noteFocusedRow` which row took the focus last.
export function useCompletionFocus(rows: readonly ShownRow[], frame: RefObject<HTMLElement | null>) {
  const pending = useRef<Pending | null>(null)
  const focusedRow = useRef<Pending | null>(null)
  const shown = useRef(rows)
  useLayoutEffect(() => {
    shown.current = rows
  })

  useEffect(() => {
    const target = pending.current ?? focusedRow.current
    if (!target || rows.some((row) => row.id === target.id)) return
    pending.current = null
    focusedRow.current = null
    const root = frame.current
    const active = document.activeElement
    if (!root || (active !== null && active !== document.body)) return
    focusAfterRowRemoval(root, rows, target.index).focus()
  }, [rows, frame])

  // A row's editor gives the focus back to the row when it closes: if the save then takes the
  // row away, its place is known.
  const noteFocusedRow = useCallback((event: FocusEvent) => {
    const id = Number(event.target.closest("[data-task-id]")?.getAttribute("data-task-id"))
    const index = shown.current.findIndex((row) => row.id === id)
    focusedRow.current = index < 0 ? null : { id, index }
  }, [])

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

  return { noteCompletionChange, forgetCompletion, noteFocusedRow }
}
