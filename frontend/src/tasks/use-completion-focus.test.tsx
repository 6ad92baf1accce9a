import { act, render } from "@testing-library/react"
import { useRef } from "react"
import { describe, expect, it } from "vitest"
import type { TaskRowView } from "@/tasks/task-table-model"
import { useCompletionFocus } from "@/tasks/use-completion-focus"

type Hook = ReturnType<typeof useCompletionFocus>

// A list of rows with their checkboxes, as the table renders them, and a focusable frame
// (the empty list's box takes the focus once no row is left); an outside field to go on to.
function List({ ids, onHook }: { ids: number[]; onHook: (hook: Hook) => void }) {
  const frame = useRef<HTMLDivElement>(null)
  const rows = ids.map((id) => ({ id }) as TaskRowView)
  onHook(useCompletionFocus(rows, frame))
  return (
    <>
      <input aria-label="elsewhere" />
      <div ref={frame} tabIndex={-1} data-testid="frame">
        {ids.map((id) => (
          <div key={id} data-task-id={id}>
            <button type="button" role="checkbox" aria-checked="false" aria-label={`task ${id}`} />
          </div>
        ))}
      </div>
    </>
  )
}

function renderList(ids: number[]) {
  let hook: Hook | undefined
  const view = render(<List ids={ids} onHook={(next) => (hook = next)} />)
  const checkbox = (id: number) => view.getByRole("checkbox", { name: `task ${id}` })
  return {
    checkbox,
    // The user completes the task from its focused checkbox.
    completeFromCheckbox(id: number) {
      act(() => checkbox(id).focus())
      act(() => hook!.noteCompletionChange({ id } as TaskRowView))
    },
    forget: () => act(() => hook!.forgetCompletion()),
    show: (next: number[]) => view.rerender(<List ids={next} onHook={(each) => (hook = each)} />),
    focused: () => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.getAttribute("data-testid"),
  }
}

describe("useCompletionFocus", () => {
  it.each<[string, number[], number, number[], string]>([
    ["the next row's checkbox for a middle row", [1, 2, 3], 2, [1, 3], "task 3"],
    ["the next row's checkbox for the first row", [1, 2, 3], 1, [2, 3], "task 2"],
    ["the previous row's checkbox for the last row", [1, 2, 3], 3, [1, 2], "task 2"],
    ["the list for the only row", [1], 1, [], "frame"],
  ])("gives %s", (_case, before, completed, after, expected) => {
    const list = renderList(before)
    list.completeFromCheckbox(completed)
    list.show(after)
    expect(list.focused()).toBe(expected)
  })

  it("keeps the focus on the checkbox of a row that stays listed", () => {
    // A task due today stays in My Day once done.
    const list = renderList([1, 2, 3])
    list.completeFromCheckbox(2)
    list.show([1, 2, 3])
    expect(list.focused()).toBe("task 2")
  })

  it("leaves a focus the user took elsewhere, and forgets a completion once the focus moved on", () => {
    const list = renderList([1, 2, 3])
    list.completeFromCheckbox(2)
    act(() => (document.querySelector("input") as HTMLElement).focus())
    list.show([1, 3])
    expect(list.focused()).toBe("elsewhere")

    const other = renderList([4, 5])
    other.completeFromCheckbox(4)
    other.forget()
    other.show([5])
    expect(document.activeElement).toBe(document.body)
  })

  it("moves nothing for a change not made from the focused checkbox", () => {
    let hook: Hook | undefined
    const view = render(<List ids={[1, 2]} onHook={(next) => (hook = next)} />)
    act(() => hook!.noteCompletionChange({ id: 1 } as TaskRowView))
    view.rerender(<List ids={[2]} onHook={(next) => (hook = next)} />)
    expect(document.activeElement).toBe(document.body)
  })
})
