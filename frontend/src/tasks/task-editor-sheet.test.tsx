import { act, fireEvent, screen, waitFor } from "@testing-library/react"
import { beforeEach, describe, expect, it } from "vitest"
import { TaskEditorSheet } from "@/tasks/task-editor-sheet"
import { createTaskEditorStore } from "@/tasks/task-editor-store"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { renderPage } from "@/test/render-page"
import { makeTask } from "@/test/task-fixtures"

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
