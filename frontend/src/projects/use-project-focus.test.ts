import { describe, expect, it } from "vitest"
import { projectFocusElement, type ProjectFocusTarget } from "@/projects/use-project-focus"

// A group with the Add button and one row per id, each with its row button.
function groupOf(ids: number[]): HTMLElement {
  const group = document.createElement("div")
  group.innerHTML =
    `<button data-sidebar="group-action">Add project</button>` +
    ids.map((id) => `<li data-project-row="${id}"><button data-sidebar="menu-button">${id}</button></li>`).join("")
  return group
}

describe("projectFocusElement", () => {
  it.each<[string, number[], ProjectFocusTarget, string | null]>([
    ["a shown row's button", [1, 2], { kind: "row", id: 2 }, "2"],
    ["nothing for a row not shown yet", [1], { kind: "row", id: 2 }, null],
    ["nothing while the deleted row is still shown", [1, 2, 3], { kind: "deleted", id: 2, index: 1 }, null],
    ["the row now in the deleted one's place", [1, 3], { kind: "deleted", id: 2, index: 1 }, "3"],
    ["the row before a deleted last one", [1, 2], { kind: "deleted", id: 3, index: 2 }, "2"],
    ["Add project when no row is left", [], { kind: "deleted", id: 1, index: 0 }, "Add project"],
  ])("gives %s", (_case, ids, target, expected) => {
    expect(projectFocusElement(groupOf(ids), target)?.textContent ?? null).toBe(expected)
  })
})
