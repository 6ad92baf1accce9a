// Where the keyboard focus goes when a project change takes away the control that held it: a
// closed inline editor hands it to its row's button, a moved row's menu to the row's action
// button in its new place, a deleted row to the row now in its place (the one before it at
// the end, the Add project button when none is left). The target is
// taken when it can be found and is enabled, once the group has rendered, and only while the
// focus is lost (on the page itself): a user who went on to another control meanwhile keeps it.
import { useCallback, useEffect, useRef, type RefObject } from "react"
import type { ProjectId } from "@/bindings"

export type ProjectFocusTarget =
  | { kind: "row"; id: ProjectId }
  | { kind: "actions"; id: ProjectId }
  // The place a deleted row had among the rows, counted from 0.
  | { kind: "deleted"; id: ProjectId; index: number }

const rowSelector = "[data-project-row]"
const rowButtonSelector = "[data-sidebar=menu-button]"
const addButtonSelector = "[data-sidebar=group-action]"
const actionButtonSelector = "[data-sidebar=menu-action]"

// The element a target names in the group now, or null while it cannot be taken yet.
export function projectFocusElement(group: HTMLElement, target: ProjectFocusTarget): HTMLElement | null {
  const rows = [...group.querySelectorAll<HTMLElement>(rowSelector)]
  const rowOf = (id: ProjectId) => rows.find((row) => row.dataset.projectRow === String(id))
  if (target.kind === "row") return rowOf(target.id)?.querySelector<HTMLElement>(rowButtonSelector) ?? null
  if (target.kind === "actions") return rowOf(target.id)?.querySelector<HTMLElement>(actionButtonSelector) ?? null
  if (rowOf(target.id)) return null
  const row = rows[Math.min(target.index, rows.length - 1)]
  if (row) return row.querySelector<HTMLElement>(rowButtonSelector)
  return group.querySelector<HTMLElement>(addButtonSelector)
}

function isEnabled(element: HTMLElement): boolean {
  return !(element instanceof HTMLButtonElement && element.disabled)
}

// The row that holds the focus, and its place among the rows, as the group last saw it.
function focusedRowIn(root: HTMLElement): { id: ProjectId; index: number } | null {
  const row = document.activeElement?.closest<HTMLElement>(rowSelector)
  if (!row || !root.contains(row)) return null
  const index = [...root.querySelectorAll(rowSelector)].indexOf(row)
  return { id: Number(row.dataset.projectRow), index }
}

// Returns the function that asks for a target (replacing any earlier one) and, while one is
// pending, cancels it when given null. Without one, a row that held the focus and went away
// (deleted from the other window) hands it on as a deleted row does.
export function useProjectFocus(group: RefObject<HTMLElement | null>): (target: ProjectFocusTarget | null) => void {
  const pending = useRef<ProjectFocusTarget | null>(null)
  const focusedRow = useRef<{ id: ProjectId; index: number } | null>(null)
  useEffect(() => {
    const root = group.current
    if (!root) return
    const noteFocus = () => {
      focusedRow.current = focusedRowIn(root)
    }
    root.addEventListener("focusin", noteFocus)
    return () => root.removeEventListener("focusin", noteFocus)
  }, [group])
  useEffect(() => {
    const root = group.current
    if (!root) return
    const lost = focusedRow.current
    const target = pending.current ?? (lost && { kind: "deleted" as const, ...lost })
    if (!target) return
    const element = projectFocusElement(root, target)
    if (!element || !isEnabled(element)) return
    pending.current = null
    focusedRow.current = null
    const active = document.activeElement
    if (active === null || active === document.body) element.focus()
    else focusedRow.current = focusedRowIn(root)
  })
  return useCallback((target) => {
    pending.current = target
  }, [])
}
