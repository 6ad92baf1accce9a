import { act, fireEvent, screen, waitFor } from "@testing-library/react"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import { TaskEditorSheet } from "@/tasks/task-editor-sheet"
import { createTaskEditorStore } from "@/tasks/task-editor-store"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { renderPage } from "@/test/render-page"
import { makeTask } from "@/test/task-fixtures"
import { takeTypedAhead } from "@/tasks/task-editor-type-ahead"

// The project field lists the projects; an empty list keeps its own error line away.
beforeEach(() => answerCommand("list_projects", () => Promise.resolve([])))

async function openEditorFor(task = makeTask(4, { title: "Read" })) {
  const store = createTaskEditorStore()
  renderPage(<TaskEditorSheet editorStore={store} trigger={null} />)
  act(() => store.getState().openEditor({ task }))
  await screen.findByRole("dialog")
  return store
}

const saveCalls = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "update_task" || cmd === "create_task")

describe("TaskEditorSheet", () => {
  it("keeps the typing and shows the back end's text when the save fails", async () => {
    answerCommand("update_task", () => Promise.reject({ code: "not_found", message: "task 4 was not found" }))
    const store = await openEditorFor()
    const save = screen.getByRole("button", { name: "Save changes" })
    expect(save.hasAttribute("disabled")).toBe(true)
    fireEvent.change(screen.getByRole("textbox", { name: "Title" }), { target: { value: "Read more" } })
    fireEvent.click(save)
    expect((await screen.findByRole("alert")).textContent).toBe("task 4 was not found")
    expect(store.getState().open).toBe(true)
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe("Read more")
  })

  it("closes once the save and the refetch are in", async () => {
    answerCommand("update_task", () => Promise.resolve(makeTask(4, { title: "Read more" })))
    const store = await openEditorFor()
    fireEvent.change(screen.getByRole("textbox", { name: "Title" }), { target: { value: "Read more" } })
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }))
    await waitFor(() => expect(store.getState().open).toBe(false))
    expect(saveCalls()).toStrictEqual([
      ["update_task", { id: 4, input: { completed: false, description: null, dueAt: null, priority: 3, projectIds: [], title: "Read more" } }],
    ])
  })

  it("sends nothing and shows the title error for a blank title", async () => {
    const store = createTaskEditorStore()
    renderPage(<TaskEditorSheet editorStore={store} trigger={null} />)
    act(() => store.getState().openEditor({ task: null }))
    fireEvent.click(await screen.findByRole("button", { name: "Add task" }))
    expect((await screen.findByRole("alert")).textContent).toBe("Task title is required.")
    expect(saveCalls()).toStrictEqual([])
  })

  it("refuses a partly filled due field instead of dropping the due date", async () => {
    await openEditorFor(makeTask(4, { title: "Read", dueAt: 1768399200 }))
    const day = screen.getByRole("spinbutton", { name: "day" })
    fireEvent.keyDown(day, { key: "Backspace" })
    expect(screen.getByRole("group", { name: "Due date" }).dataset.state).toBe("partial")
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }))
    await waitFor(() => expect(screen.getByRole("spinbutton", { name: "month" }).getAttribute("aria-invalid")).toBe("true"))
    expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "month" }))
    expect(saveCalls()).toStrictEqual([])
  })

  it("sends no due date once every part is cleared", async () => {
    answerCommand("update_task", () => Promise.resolve(makeTask(4)))
    await openEditorFor(makeTask(4, { title: "Read", dueAt: 1768399200 }))
    const group = screen.getByRole("group", { name: "Due date" })
    expect(group.dataset.state).toBe("set")
    for (const name of ["month", "day", "year", "hour", "minute", "AM/PM"])
      fireEvent.keyDown(screen.getByRole("spinbutton", { name }), { key: "Delete" })
    expect(group.dataset.state).toBe("empty")
    expect(group.querySelector("[data-slot=date-field-empty]")?.textContent).toBe("No due date")
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }))
    await waitFor(() => expect(saveCalls()).toHaveLength(1))
    expect(saveCalls()[0][1]).toMatchObject({ input: { dueAt: null } })
  })
})

// A press on an editor trigger while a save runs lands on the overlay above it.
describe("TaskEditorSheet, a trigger pressed while a save runs", () => {
  afterEach(() => {
    vi.restoreAllMocks()
    takeTypedAhead()
  })

  const typeKeys = (text: string) => {
    for (const key of text) {
      const target = document.activeElement ?? document.body
      if (target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true })))
        fireEvent.change(target, { target: { value: (target as HTMLInputElement).value + key } })
    }
  }

  // Saves "Sort the mail" from the panel of the first trigger, presses the named trigger under
  // the overlay while the save runs and types; gives the save's settling.
  async function pressDuringSave(pressed: string, typed: string) {
    let settle!: (ok: boolean) => void
    answerCommand("create_task", () => new Promise((resolve, reject) => (settle = (ok) => (ok ? resolve(makeTask(9)) : reject({ message: "disk full" })))))
    renderPage(
      <>
        <TaskEditorSheet trigger={<button type="button">First</button>} />
        <TaskEditorSheet trigger={<button type="button">Second</button>} />
      </>,
    )
    fireEvent.click(screen.getByRole("button", { name: "First" }))
    const title = await screen.findByRole<HTMLInputElement>("textbox", { name: "Title" })
    fireEvent.change(title, { target: { value: "Sort the mail" } })
    fireEvent.submit(title)
    await waitFor(() => expect(saveCalls()).toHaveLength(1))
    const trigger = screen.getByRole("button", { name: pressed, hidden: true })
    document.elementsFromPoint = () => [trigger]
    fireEvent.pointerDown(document.querySelector("[data-slot=sheet-overlay]")!)
    typeKeys(typed)
    return settle
  }

  it.each([
    ["its own trigger starts the next task in place", "First"],
    ["another trigger's panel opens once this one closes", "Second"],
  ])("%s, its title taking the keys typed meanwhile", async (_name, pressed) => {
    const settle = await pressDuringSave(pressed, "Pay the rent")
    await act(async () => settle(true))
    await waitFor(() => expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe("Pay the rent"))
    expect(screen.getAllByRole("dialog")).toHaveLength(1)
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Title" }))
    typeKeys("!")
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe("Pay the rent!")
    expect(saveCalls()).toHaveLength(1)
  })

  it("keeps the failed task's panel and gives the keys back to the page when the save fails", async () => {
    const settle = await pressDuringSave("Second", "Pay")
    await act(async () => settle(false))
    expect((await screen.findByRole("alert")).textContent).toBe("disk full")
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe("Sort the mail")
    expect(screen.getAllByRole("dialog")).toHaveLength(1)
    expect(document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "x", bubbles: true, cancelable: true }))).toBe(true)
  })
})

// The panel slides out for as long as the test holds its animation; its focus return comes once
// the slide has ended.
describe("TaskEditorSheet, a panel ending its slide-out", () => {
  let endSlide = () => {}
  beforeEach(() => {
    const slide = new Promise<void>((resolve) => (endSlide = resolve))
    const timing = { duration: 200, iterations: 1 }
    HTMLElement.prototype.getAnimations = function (this: HTMLElement) {
      if (this.dataset.slot !== "sheet-content" || !this.hasAttribute("data-ending-style")) return []
      return [{ finished: slide, effect: { getTiming: () => timing }, pending: false, playState: "running" } as unknown as Animation]
    }
  })
  afterEach(() => {
    delete (HTMLElement.prototype as Partial<HTMLElement>).getAnimations
  })

  it.each([
    ["leaves the focus in the title of a panel opened meanwhile", "Second", () => screen.getByRole("textbox", { name: "Title" })],
    ["opens once again, its title focused, when its own trigger is pressed meanwhile", "First", () => screen.getByRole("textbox", { name: "Title" })],
    ["gives the focus back to its trigger when no panel opened", null, () => screen.getByRole("button", { name: "First" })],
  ])("%s", async (_name, opened, focused) => {
    renderPage(
      <>
        <TaskEditorSheet trigger={<button type="button">First</button>} />
        <TaskEditorSheet trigger={<button type="button">Second</button>} />
      </>,
    )
    fireEvent.click(screen.getByRole("button", { name: "First" }))
    await screen.findByRole("dialog")
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }))
    if (opened !== null) {
      const next = screen.getByRole("button", { name: opened, hidden: true })
      act(() => {
        next.focus()
        fireEvent.click(next)
      })
      await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Title" })))
    }
    await act(async () => endSlide())
    await waitFor(() => expect(screen.queryAllByRole("dialog", { hidden: true })).toHaveLength(opened === null ? 0 : 1))
    expect(document.activeElement).toBe(focused())
  })

  it("opened through its store, gives the focus back to the control that had it", async () => {
    const store = createTaskEditorStore()
    renderPage(
      <>
        <button type="button">Row</button>
        <TaskEditorSheet editorStore={store} trigger={null} />
      </>,
    )
    const row = screen.getByRole("button", { name: "Row" })
    act(() => row.focus())
    act(() => store.getState().openEditor({ task: makeTask(4, { title: "Read" }) }))
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Title" })))
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Title" }), { key: "Escape" })
    await act(async () => endSlide())
    await waitFor(() => expect(screen.queryAllByRole("dialog", { hidden: true })).toHaveLength(0))
    expect(document.activeElement).toBe(row)
  })

  it("opened through its store by a control pressed during its save, gives the focus back to it on the next close", async () => {
    let settle!: () => void
    answerCommand("create_task", () => new Promise((resolve) => (settle = () => resolve(makeTask(9)))))
    const store = createTaskEditorStore()
    renderPage(
      <>
        <button type="button" data-task-editor-trigger="" onClick={() => store.getState().openEditor({ task: null })}>
          Details
        </button>
        <TaskEditorSheet editorStore={store} trigger={null} />
      </>,
    )
    const details = screen.getByRole("button", { name: "Details" })
    act(() => details.focus())
    fireEvent.click(details)
    const title = await screen.findByRole<HTMLInputElement>("textbox", { name: "Title" })
    fireEvent.change(title, { target: { value: "Sort the mail" } })
    fireEvent.submit(title)
    await waitFor(() => expect(saveCalls()).toHaveLength(1))
    document.elementsFromPoint = () => [details]
    fireEvent.pointerDown(document.querySelector("[data-slot=sheet-overlay]")!)
    await act(async () => settle())
    await waitFor(() => expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe(""))
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Title" }), { key: "Escape" })
    await act(async () => endSlide())
    await waitFor(() => expect(screen.queryAllByRole("dialog", { hidden: true })).toHaveLength(0))
    expect(document.activeElement).toBe(details)
  })

  it("tells from its trigger that it opens a dialog and whether that is open", async () => {
    renderPage(<TaskEditorSheet trigger={<button type="button">First</button>} />)
    const trigger = screen.getByRole("button", { name: "First" })
    const popup = () => [trigger.getAttribute("aria-haspopup"), trigger.getAttribute("aria-expanded")]
    expect(popup()).toStrictEqual(["dialog", "false"])
    fireEvent.click(trigger)
    await screen.findByRole("dialog")
    expect(popup()).toStrictEqual(["dialog", "true"])
    fireEvent.keyDown(screen.getByRole("textbox", { name: "Title" }), { key: "Escape" })
    await act(async () => endSlide())
    await waitFor(() => expect(screen.queryAllByRole("dialog", { hidden: true })).toHaveLength(0))
    expect(popup()).toStrictEqual(["dialog", "false"])
    expect(document.activeElement).toBe(trigger)
  })
})
