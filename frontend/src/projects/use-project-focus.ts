// Where the keyboard focus goes when a project change takes away the control that held it: a
// closed inline editor hands it to its row's button, a deleted row to the row now in its place
// (the one before it at the end, the Add project button when none is left). The target is
// taken when it can be found and is enabled, once the group has rendered, and only while the
// focus is lost (on the page itself): a user who went on to another control meanwhile keeps it.
import { useCallback, useEffect, useRef, type RefObject } from "react"
import type { ProjectId } from "@/bindings"

export type ProjectFocusTarget =
  | { kind: "row"; id: ProjectId }
  // The place a deleted row had among the rows, counted from 0.
  | { kind: "deleted"; id: ProjectId; index: number }

const rowSelector = "[data-project-row]"
const rowButtonSelector = "[data-sidebar=menu-button]"
const addButtonSelector = "[data-sidebar=group-action]"

// The element a target names in the group now, or null while it cannot be taken yet.
export function projectFocusElement(group: HTMLElement, target: ProjectFocusTarget): HTMLElement | null {
  const rows = [...group.querySelectorAll<HTMLElement>(rowSelector)]
  const rowOf = (id: ProjectId) => rows.find((row) => row.dataset.projectRow === String(id))
  if (target.kind === "row") return rowOf(target.id)?.querySelector<HTMLElement>(rowButtonSelector) ?? null
  if (rowOf(target.id)) return null
  const row = rows[Math.min(target.index, rows.length - 1)]
  if (row) return row.querySelector<HTMLElement>(rowButtonSelector)
  return group.querySelector<HTMLElement>(addButtonSelector)
}

function isEnabled(element: HTMLElement): boolean {
  return !(element instanceof HTMLButtonElement && element.disabled)
}

// Returns the function that asks for a target (replacing any earlier one) and, while one is
// pending, cancels it when given null.
export function useProjectFocus(group: RefObject<HTMLElement | null>): (target: ProjectFocusTarget | null) => void {
  const pending = useRef<ProjectFocusTarget | null>(null)
  useEffect(() => {
    const target = pending.current
    const root = group.current
    if (!target || !root) return
    const element = projectFocusElement(root, target)
    if (!element || !isEnabled(element)) return
    pending.current = null
    const active = document.activeElement
    if (active === null || active === document.body) element.focus()
  })
  return useCallback((target) => {
    pending.current = target
  }, [])
}
