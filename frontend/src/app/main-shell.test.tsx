import { act, cleanup, fireEvent, screen } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { MainShell } from "@/app/main-shell"
import type { Project } from "@/bindings"
import { showErrorToast } from "@/components/error-toast"
import { projectQueryKeys } from "@/projects/project-query-keys"
import { useProjectList } from "@/projects/use-project-list"
import { useAppStore } from "@/store/app-store"
import type { AppView } from "@/store/navigation-slice"
import { setMatchingMediaQueries } from "@/test/media-queries"
import { invokeMock } from "@/test/fake-shell"
import { renderPage } from "@/test/render-page"

vi.mock("@/components/error-toast", () => ({ showErrorToast: vi.fn() }))
vi.mock("@/projects/use-project-list", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/projects/use-project-list")>()),
  useProjectList: vi.fn(),
}))

type ListState = { data?: Project[]; error?: Error }

function project(id: number, name: string, taskCount: number): Project {
  return { id, name, color: null, icon: null, deletedAt: null, createdAt: 1, updatedAt: 1, taskCount }
}

const loaded: ListState = { data: [project(3, "Garden", 1), project(4, "Taxes", 12)] }
const loading: ListState = {}
const failed: ListState = { error: new Error("database is locked") }

function listIn(state: ListState) {
  vi.mocked(useProjectList).mockReturnValue({
    data: state.data,
    error: state.error ?? null,
    isError: state.error !== undefined,
  } as ReturnType<typeof useProjectList>)
}

// The task lists asked for with a project filter (the sidebar's My Day check asks without).
const listTaskFilters = () =>
  invokeMock.mock.calls
    .filter(([cmd]) => cmd === "list_tasks")
    .map(([, args]) => (args as { filters: { projectIds?: number[] } }).filters)
    .filter((filters) => filters.projectIds !== undefined && filters.projectIds.length > 0)

function header() {
  const title = screen.getByRole("heading", { level: 1 })
  return [title.textContent, title.nextElementSibling?.textContent]
}

afterEach(() => {
  cleanup()
  vi.useRealTimers()
  vi.mocked(showErrorToast).mockClear()
  useAppStore.setState(useAppStore.getInitialState(), true)
  document.cookie = "sidebar_state=; max-age=0; path=/"
})

describe("the header", () => {
  it.each([
    ["tasks", null, loaded, "Tasks", "All tasks, including unscheduled and unassigned items"],
    ["settings", null, loaded, "Settings", "Language, theme, and app details"],
    ["project", 4, loaded, "Taxes", "12 tasks"],
    ["project", 3, loaded, "Garden", "1 tasks"],
    ["project", 9, loaded, "Projects", "Projects"],
    ["project", 4, loading, "Projects", "Projects"],
    ["project", 4, failed, "Projects", "Projects"],
  ] as const)("%s view, project %s, list %j: %j / %j", async (view, projectId, list, title, subtitle) => {
    listIn(list)
    useAppStore.setState({ activeView: view as AppView, activeProjectId: projectId })
    renderPage(<MainShell />)
    expect(header()).toEqual([title, subtitle])
  })

  it("shows My Day with the local time, renewed at the next minute", async () => {
    vi.useFakeTimers({ now: new Date(2026, 11, 14, 17, 45, 50), toFake: ["Date", "setTimeout", "clearTimeout"] })
    listIn(loaded)
    renderPage(<MainShell />)
    expect(header()).toEqual(["My Day", "Local time: 12/14/2026 5:45 PM"])
    act(() => vi.advanceTimersByTime(10_000))
    expect(header()).toEqual(["My Day", "Local time: 12/14/2026 5:46 PM"])
  })

  it("shows a listed project's tasks in a fresh view per project, and the empty box for another", async () => {
    listIn(loaded)
    useAppStore.setState({ activeView: "project", activeProjectId: 9 })
    renderPage(<MainShell />)
    expect(screen.getByText("No tasks in this project").closest("[data-project-empty]")).not.toBeNull()
    expect(listTaskFilters()).toEqual([])
    await act(async () => useAppStore.getState().navigateToProject(3))
    expect(screen.queryByText("No tasks in this project")).toBeNull()
    expect(listTaskFilters().at(-1)).toMatchObject({ projectIds: [3] })
    // The project's own filter is hidden on its page.
    expect(screen.queryByRole("button", { name: "Project" })).toBeNull()
    await act(async () => useAppStore.getState().navigateToProject(4))
    expect(listTaskFilters().at(-1)).toMatchObject({ projectIds: [4] })
  })

  it("toasts each failed project list load once, with the load error as the fallback", async () => {
    listIn(failed)
    const { rerender, queryClient } = renderPage(<MainShell />)
    const failLoad = (queryKey: readonly unknown[], error: Error) =>
      act(() => queryClient.prefetchQuery({ queryKey, queryFn: () => Promise.reject(error), retry: false }))
    const first = new Error("database is locked")
    await failLoad(projectQueryKeys.list("Unable to load projects"), first)
    expect(vi.mocked(showErrorToast).mock.calls).toEqual([[first, "Unable to load projects"]])
    rerender(<MainShell />)
    expect(vi.mocked(showErrorToast)).toHaveBeenCalledTimes(1)
    // Another list's failure is not this one.
    await failLoad(["projects", "other"], new Error("elsewhere"))
    const again = new Error("database is locked")
    await failLoad(projectQueryKeys.list("Unable to load projects"), again)
    expect(vi.mocked(showErrorToast).mock.calls).toEqual([
      [first, "Unable to load projects"],
      [again, "Unable to load projects"],
    ])
  })
})

describe("the sidebar", () => {
  function sidebarState() {
    return document.querySelector("[data-slot=sidebar]")?.getAttribute("data-state")
  }

  it("starts open and toggles with Ctrl+B, Cmd+B and its button, writing the cookie", async () => {
    listIn(loaded)
    renderPage(<MainShell />)
    expect(sidebarState()).toBe("expanded")
    act(() => void fireEvent.keyDown(window, { key: "b", ctrlKey: true }))
    expect(sidebarState()).toBe("collapsed")
    expect(document.cookie).toContain("sidebar_state=false")
    act(() => void fireEvent.keyDown(window, { key: "b", metaKey: true }))
    expect(sidebarState()).toBe("expanded")
    expect(document.cookie).toContain("sidebar_state=true")
    fireEvent.click(screen.getByRole("button", { name: "Toggle Sidebar" }))
    expect(sidebarState()).toBe("collapsed")
  })

  it("navigates from its entries", async () => {
    listIn(loaded)
    renderPage(<MainShell />)
    fireEvent.click(screen.getByRole("button", { name: "Settings" }))
    expect(header()[0]).toBe("Settings")
    fireEvent.click(screen.getByRole("button", { name: "Tasks" }))
    expect(header()[0]).toBe("Tasks")
    fireEvent.click(screen.getByRole("button", { name: /My Day/ }))
    expect(header()[0]).toBe("My Day")
  })

  it("is a sheet below 768 px that starts closed and opens with Ctrl+B without a cookie", async () => {
    setMatchingMediaQueries(["(width < 768px)"])
    listIn(loaded)
    renderPage(<MainShell />)
    expect(screen.queryByRole("dialog")).toBeNull()
    await act(async () => void fireEvent.keyDown(window, { key: "B", ctrlKey: true }))
    expect(screen.getByRole("dialog")).toBeTruthy()
    expect(screen.getByRole("button", { name: "Tasks" })).toBeTruthy()
    expect(document.cookie).not.toContain("sidebar_state")
  })
})
