import { act, fireEvent, screen, waitFor, within } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { PROJECTS_CHANGED_EVENT, TASKS_CHANGED_EVENT } from "@/bindings"
import { useAppSyncEvents } from "@/app/use-app-sync-events"
import { TaskCollectionContent, TaskCollectionView } from "@/tasks/task-collection-view"
import { resolveTaskCollectionPreset, type TaskCollectionPreset } from "@/tasks/task-collection-presets"
import { answerCommand, emit, invokeMock } from "@/test/fake-shell"
import { renderPage } from "@/test/render-page"
import { makeProject } from "@/test/project-fixtures"
import { loadedCollectionContent, makeTask } from "@/test/task-fixtures"

const projectListEnabled = vi.hoisted(() => [] as boolean[])
vi.mock("@/projects/use-project-list", async (importOriginal) => {
  const original = await importOriginal<typeof import("@/projects/use-project-list")>()
  return {
    useProjectList: (fallback: string, enabled = true) => {
      projectListEnabled.push(enabled)
      return original.useProjectList(fallback, enabled)
    },
  }
})

afterEach(() => {
  projectListEnabled.length = 0
})

const listCalls = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "list_tasks")
// Rows by task id, also while a modal panel hides them from the accessibility tree.
const rowIds = () => [...document.querySelectorAll<HTMLElement>("tr[data-task-id]")].map((row) => row.dataset.taskId)

function Synced({ preset }: { preset?: TaskCollectionPreset }) {
  useAppSyncEvents()
  return <TaskCollectionView preset={preset} />
}

describe("TaskCollectionView", () => {
  it("keeps the completion error through its own render and clears it after the next fetch", async () => {
    answerCommand("list_tasks", () => Promise.resolve([makeTask(1, { title: "Read" })]))
    answerCommand("set_task_completed", () => Promise.reject({ code: "database", message: "database error: locked" }))
    renderPage(<Synced />)
    await screen.findByText("Read")
    fireEvent.click(screen.getByRole("checkbox", { name: "Read" }))
    const alert = await screen.findByRole("alert")
    expect(alert.textContent).toContain("Unable to load tasks")
    expect(alert.textContent).toContain("database error: locked")
    await waitFor(() => expect(screen.getByRole("checkbox", { name: "Read" }).getAttribute("aria-checked")).toBe("false"))
    expect(screen.queryByRole("alert")).not.toBeNull()
    act(() => emit(TASKS_CHANGED_EVENT))
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull())
  })

  it("brings toolbar and table back with the same filters after a Retry", async () => {
    answerCommand("list_tasks", () => Promise.resolve([makeTask(1)]))
    renderPage(<TaskCollectionView />)
    await screen.findByText("Task 1")
    fireEvent.click(screen.getByRole("button", { name: "Completed" }))
    await waitFor(() => expect(listCalls().at(-1)?.[1]).toStrictEqual({ filters: { deleted: false, completed: true } }))
    answerCommand("list_tasks", () => Promise.reject({ code: "database", message: "database error: gone" }))
    fireEvent.click(screen.getByRole("button", { name: "Active" }))
    expect(await screen.findByText("database error: gone")).not.toBeNull()
    expect(screen.queryByRole("group", { name: "Status" })).toBeNull()
    answerCommand("list_tasks", () => Promise.resolve([makeTask(2)]))
    fireEvent.click(screen.getByRole("button", { name: "Retry" }))
    await screen.findByText("Task 2")
    expect(listCalls().at(-1)?.[1]).toStrictEqual({ filters: { deleted: false, completed: false } })
    const status = screen.getByRole("group", { name: "Status" })
    expect(within(status).getByRole("button", { name: "Active" }).getAttribute("aria-pressed")).toBe("true")
  })

  it.each<[TaskCollectionPreset | undefined, boolean]>([
    [undefined, true],
    ["myDay", false],
    [{ type: "project", projectId: 3 }, false],
  ])("asks for the project list only for the full preset (%j)", async (preset, enabled) => {
    answerCommand("list_tasks", () => Promise.resolve([]))
    renderPage(<TaskCollectionView preset={preset} />)
    // The row editor asks too, but only while it is open.
    expect(projectListEnabled.includes(true)).toBe(enabled)
  })

  it("keeps a checked project through a failed project list and drops it once a loaded one lacks it", async () => {
    answerCommand("list_tasks", () => Promise.resolve([]))
    answerCommand("list_projects", () => Promise.resolve([makeProject(1, { name: "Car" }), makeProject(2, { name: "Home" })]))
    renderPage(<Synced />)
    fireEvent.click(await screen.findByRole("button", { name: "Project" }))
    fireEvent.click(await screen.findByRole("menuitemcheckbox", { name: "Car" }))
    await screen.findByRole("button", { name: "Project 1" })
    await waitFor(() => expect(listCalls().at(-1)?.[1]).toStrictEqual({ filters: { deleted: false, projectIds: [1] } }))

    const projectCalls = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "list_projects").length
    const before = projectCalls()
    answerCommand("list_projects", () => Promise.reject({ code: "database", message: "database error: gone" }))
    act(() => emit(PROJECTS_CHANGED_EVENT))
    await waitFor(() => expect(projectCalls()).toBe(before + 1))
    // The failed list has reached the view once the open project menu offers no projects.
    const menu = screen.getByRole("menu")
    await waitFor(() => expect(within(menu).queryByRole("menuitemcheckbox")).toBeNull())
    expect(screen.getByRole("button", { name: "Project 1" })).not.toBeNull()

    answerCommand("list_projects", () => Promise.resolve([makeProject(2, { name: "Home" })]))
    await act(async () => emit(PROJECTS_CHANGED_EVENT))
    await screen.findByRole("button", { name: "Project" })
    await waitFor(() => expect(listCalls().at(-1)?.[1]).toStrictEqual({ filters: { deleted: false } }))
  })

  it("keeps an open row editor and its typing when the row leaves the list", async () => {
    answerCommand("list_tasks", () => Promise.resolve([makeTask(1, { title: "Read" }), makeTask(2, { title: "Write" })]))
    renderPage(<Synced />)
    fireEvent.click(await screen.findByText("Read"))
    const title = await screen.findByRole<HTMLInputElement>("textbox", { name: "Title" })
    fireEvent.change(title, { target: { value: "Read twice" } })
    answerCommand("list_tasks", () => Promise.resolve([makeTask(2, { title: "Write" })]))
    await act(async () => emit(TASKS_CHANGED_EVENT))
    await waitFor(() => expect(rowIds()).toStrictEqual(["2"]))
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe("Read twice")
    answerCommand("update_task", () => Promise.reject({ code: "not_found", message: "task 1 was not found" }))
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }))
    expect((await screen.findByText("task 1 was not found")).getAttribute("role")).toBe("alert")
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Title" }).value).toBe("Read twice")
  })
})

describe("TaskCollectionContent", () => {
  it.each([
    [{ ...resolveTaskCollectionPreset("full") }, { projects: [] }, "TaskCollectionView requires onFiltersChange when toolbar is enabled."],
    [
      { ...resolveTaskCollectionPreset("myDay"), isProjectFilterVisible: true },
      {},
      "TaskCollectionView requires projects when project filtering is enabled.",
    ],
  ])("refuses a missing input: %#", (config, extra, text) => {
    vi.spyOn(console, "error").mockImplementation(() => {})
    expect(() =>
      renderPage(<TaskCollectionContent config={config} tasks={[]} {...loadedCollectionContent} {...extra} />),
    ).toThrow(text)
  })
})
