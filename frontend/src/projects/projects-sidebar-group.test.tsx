import { act, fireEvent, screen, waitFor, within } from "@testing-library/react"
import { toast } from "sonner"
import { afterEach, describe, expect, it, vi } from "vitest"
import type { Project } from "@/bindings"
import { Sidebar, SidebarContent, SidebarProvider } from "@/components/ui/sidebar"
import { TooltipProvider } from "@/components/ui/tooltip"
import { projectEditChange } from "@/projects/project-edit-form"
import { ProjectsSidebarGroup } from "@/projects/projects-sidebar-group"
import { useAppStore } from "@/store/app-store"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { answerProjectCommands, makeProject } from "@/test/project-fixtures"
import { renderPage } from "@/test/render-page"
import { deferred } from "@/test/task-fixtures"

afterEach(() => {
  useAppStore.setState(useAppStore.getInitialState(), true)
  document.cookie = "sidebar_state=; max-age=0; path=/"
})

const garden = makeProject(1, { name: "Garden", color: "#10b981", taskCount: 2 })
const taxes = makeProject(2, { name: "Taxes", color: null, taskCount: 12 })
const errands = makeProject(3, { name: "Errands", color: "#f59e0b", icon: "leaf" })

// With projects given, waits until their list is in (Add project is enabled once it is).
async function renderGroup(projects: Project[] | null) {
  const backEnd = projects ? answerProjectCommands(projects) : null
  const page = renderPage(
    <TooltipProvider>
      <SidebarProvider>
        <Sidebar collapsible="icon">
          <SidebarContent>
            <ProjectsSidebarGroup />
          </SidebarContent>
        </Sidebar>
      </SidebarProvider>
    </TooltipProvider>,
  )
  if (projects) await waitFor(() => expect(addButton().hasAttribute("disabled")).toBe(false))
  return { ...page, backEnd }
}

const addButton = () => screen.getByRole("button", { name: "Add project" })

const rowNames = () =>
  [...document.querySelectorAll<HTMLElement>("[data-project-row]")].map((row) => row.querySelector("button")?.textContent)
const callsOf = (cmd: string) => invokeMock.mock.calls.filter(([name]) => name === cmd).map(([, args]) => args)
const toasts = () => vi.mocked(toast.error).mock.calls.map(([text]) => text)
const row = (name: string) => screen.getByText(name).closest<HTMLElement>("[data-project-row]")!
const nameField = () => screen.getByRole<HTMLInputElement>("textbox", { name: "Project name" })

async function openActions(name: string) {
  await act(async () => void fireEvent.click(screen.getByRole("button", { name: `Project actions for ${name}` })))
  return screen.findByRole("menu")
}

async function choose(name: string, item: string) {
  const menu = await openActions(name)
  await act(async () => void fireEvent.click(within(menu).getByRole("menuitem", { name: item })))
}

async function edit(name: string) {
  await choose(name, "Edit name and color")
  return screen.findByRole<HTMLInputElement>("textbox", { name: "Project name" })
}

describe("the project list", () => {
  it("shows one skeleton row while loading, then the rows in the listed order", async () => {
    const list = deferred<Project[]>()
    answerCommand("list_projects", () => list.promise)
    await renderGroup(null)
    expect(document.querySelectorAll("[data-sidebar=menu-skeleton]")).toHaveLength(1)
    expect(screen.getByRole("button", { name: "Add project" }).hasAttribute("disabled")).toBe(true)
    act(() => list.resolve([taxes, garden]))
    await waitFor(() => expect(rowNames()).toEqual(["Taxes", "Garden"]))
    expect(row("Taxes").querySelector("[data-sidebar=menu-badge]")?.textContent).toBe("12")
    expect(document.querySelector("[data-project-list-viewport=true]")).not.toBeNull()
  })

  it.each([
    ["empty", () => Promise.resolve([])],
    ["failed", () => Promise.reject({ code: "settings", message: "settings error: failed to parse" })],
  ])("shows No projects when the list is %s", async (_case, answer) => {
    answerCommand("list_projects", answer)
    await renderGroup(null)
    expect(await screen.findByText("No projects")).toBeTruthy()
    expect(rowNames()).toEqual([])
  })

  it("highlights the open project's row and opens a project from its button", async () => {
    await renderGroup([garden, taxes])
    fireEvent.click(screen.getByRole("button", { name: "Taxes" }))
    expect(useAppStore.getState()).toMatchObject({ activeView: "project", activeProjectId: 2 })
    await waitFor(() => expect(row("Taxes").querySelector("[data-sidebar=menu-button]")?.hasAttribute("data-active")).toBe(true))
    expect(row("Garden").querySelector("[data-sidebar=menu-button]")?.hasAttribute("data-active")).toBe(false)
  })

  it("renders names as text and colours only as a background colour", async () => {
    const markup = makeProject(7, { name: '<img src=x onerror="alert(1)">', color: "red; background-image: url(x)" })
    await renderGroup([markup, garden, taxes])
    expect(rowNames()[0]).toBe('<img src=x onerror="alert(1)">')
    expect(document.querySelector("[data-project-row] img")).toBeNull()
    screen.getByRole("button", { name: 'Project actions for <img src=x onerror="alert(1)">' })
    const dots = [...document.querySelectorAll<HTMLElement>("[data-project-color-dot]")]
    expect(dots.map((dot) => dot.style.backgroundColor)).toEqual(["", "rgb(16, 185, 129)", ""])
    expect(dots[0].style.backgroundImage).toBe("")
    expect(dots.every((dot) => dot.classList.contains("bg-muted-foreground"))).toBe(true)
  })

  it("opens the row's items on a right click and cancels the web view's own menu", async () => {
    await renderGroup([garden, taxes])
    let shown = true
    await act(async () => void (shown = fireEvent.contextMenu(screen.getByRole("button", { name: "Taxes" }))))
    expect(shown).toBe(false)
    const menu = await screen.findByRole("menu")
    expect(within(menu).getAllByRole("menuitem").map((item) => item.textContent)).toEqual([
      "Edit name and color",
      "Move up",
      "Move down",
      "Delete",
    ])
    expect(within(menu).getByRole("separator")).toBeTruthy()
    expect(within(menu).getByRole("menuitem", { name: "Delete" }).getAttribute("data-variant")).toBe("destructive")
    expect(useAppStore.getState().activeView).toBe("my-day")
  })
})

describe("Add project", () => {
  it("creates New project 1 in the first colour, puts it first and opens its editor", async () => {
    const { backEnd } = await renderGroup([])
    fireEvent.click(addButton())
    await waitFor(() => expect(nameField().value).toBe("New project 1"))
    expect(callsOf("create_project")).toEqual([{ input: { color: "#0ea5e9", icon: null, name: "New project 1" } }])
    expect(callsOf("reorder_projects")).toEqual([{ input: { projectIds: [1] } }])
    expect(useAppStore.getState()).toMatchObject({ activeView: "project", activeProjectId: 1 })
    expect(backEnd?.projects.map((project) => project.name)).toEqual(["New project 1"])
    await waitFor(() => expect(document.activeElement).toBe(nameField()))
    expect([nameField().selectionStart, nameField().selectionEnd]).toEqual([0, "New project 1".length])
  })

  it("gives the ninth project the first colour again and lists the displayed ids after it", async () => {
    const eight = [8, 7, 6, 5, 4, 3, 2, 1].map((id) => makeProject(id, { name: id === 4 ? "New project 9" : `P${id}` }))
    await renderGroup(eight)
    fireEvent.click(addButton())
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "Project name" })).not.toBeNull())
    expect(callsOf("create_project")).toEqual([{ input: { color: "#0ea5e9", icon: null, name: "New project 9" } }])
    expect(callsOf("reorder_projects")).toEqual([{ input: { projectIds: [9, 8, 7, 6, 5, 4, 3, 2, 1] } }])
    expect(nameField().closest("[data-project-row]")?.getAttribute("data-project-row")).toBe("9")
  })

  it("toasts a refused reorder and still opens the editor of the new project, left last", async () => {
    const { backEnd } = await renderGroup([garden])
    answerCommand("reorder_projects", () => Promise.reject({ code: "settings", message: " settings error: disk full " }))
    fireEvent.click(addButton())
    await waitFor(() => expect(nameField().value).toBe("New project 2"))
    expect(toasts()).toEqual(["settings error: disk full"])
    expect(backEnd?.projects.map((project) => project.id)).toEqual([1, 2])
    expect(rowNames()[0]).toBe("Garden")
  })

  it("toasts a refused create with its fallback and changes nothing else", async () => {
    await renderGroup([garden])
    answerCommand("create_project", () => Promise.reject({ code: "database", message: "  " }))
    fireEvent.click(addButton())
    await waitFor(() => expect(toasts()).toEqual(["Unable to create the project"]))
    await waitFor(() => expect(addButton().hasAttribute("disabled")).toBe(false))
    expect(callsOf("reorder_projects")).toEqual([])
    expect(useAppStore.getState().activeView).toBe("my-day")
    expect(screen.queryByRole("textbox")).toBeNull()
  })

  it("does nothing on a second click while the first one runs", async () => {
    await renderGroup([garden])
    const add = addButton()
    act(() => {
      fireEvent.click(add)
      fireEvent.click(add)
    })
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "Project name" })).not.toBeNull())
    expect(callsOf("create_project")).toHaveLength(1)
  })
})

describe("the inline editor", () => {
  type EditCase = [string, Project, string | null, string | null, object | null]
  it.each<EditCase>([
    ["a new name, trimmed", garden, "  Yard  ", null, { name: "Yard", color: "#10b981", icon: null }],
    ["the same name after trimming", garden, " Garden ", null, null],
    ["a rename of a project without colour, which keeps null", taxes, "Returns", null, { name: "Returns", color: null, icon: null }],
    ["a colour picked in capitals, sent lower-case", garden, null, "#ABCDEF", { name: "Garden", color: "#abcdef", icon: null }],
    ["the stored colour picked again", garden, null, "#10B981", null],
    ["a picked colour for a project without colour", taxes, null, "#ef4444", { name: "Taxes", color: "#ef4444", icon: null }],
    ["a rename that carries the icon", errands, "Shop", null, { name: "Shop", color: "#f59e0b", icon: "leaf" }],
    ["a name padded with next line and ideographic spaces", garden, "\u0085Yard\u3000", null, { name: "Yard", color: "#10b981", icon: null }],
  ])("with %s", async (_case, project, typed, picked, sent) => {
    await renderGroup([project])
    await edit(project.name)
    if (typed !== null) fireEvent.change(nameField(), { target: { value: typed } })
    if (picked !== null) fireEvent.change(screen.getByLabelText(/^Project color for/), { target: { value: picked } })
    await act(async () => void fireEvent.submit(nameField().form!))
    expect(screen.queryByRole("textbox")).toBeNull()
    await waitFor(() => expect(callsOf("update_project")).toEqual(sent === null ? [] : [{ id: project.id, input: sent }]))
  })

  it("trims as the back end does, so byte order marks at a stored name's ends stay", () => {
    const marked = makeProject(4, { name: "\ufeffBOM\ufeff" })
    expect(projectEditChange(marked, "\ufeffBOM\ufeff", null, false)).toBeNull()
    expect(projectEditChange(marked, " \ufeffBOM\ufeff\u0085", null, false)).toBeNull()
    expect(projectEditChange(marked, "\u0085", null, false)).toBeNull()
  })

  it("shows the normalised colour, names the picker by the trimmed name and keeps a blank name open", async () => {
    await renderGroup([taxes])
    await edit("Taxes")
    const picker = screen.getByLabelText<HTMLInputElement>("Project color for Taxes")
    expect(picker.value).toBe("#8b5cf6")
    fireEvent.change(nameField(), { target: { value: "  Tax  year " } })
    expect(picker.getAttribute("aria-label")).toBe("Project color for Tax  year")
    fireEvent.change(nameField(), { target: { value: "\u0085" } })
    expect(screen.getByRole("button", { name: "Save project changes" }).hasAttribute("disabled")).toBe(true)
    fireEvent.change(nameField(), { target: { value: "   " } })
    expect(screen.getByRole("button", { name: "Save project changes" }).hasAttribute("disabled")).toBe(true)
    await act(async () => void fireEvent.submit(nameField().form!))
    expect(nameField().value).toBe("   ")
    expect(callsOf("update_project")).toEqual([])
  })

  it("closes unchanged on Cancel and when the sidebar folds to the rail, and unfolds to edit", async () => {
    await renderGroup([garden])
    await edit("Garden")
    fireEvent.change(nameField(), { target: { value: "Yard" } })
    fireEvent.click(screen.getByRole("button", { name: "Cancel edit" }))
    expect(rowNames()).toEqual(["Garden"])
    await edit("Garden")
    expect(nameField().value).toBe("Garden")
    await act(async () => void fireEvent.keyDown(window, { key: "b", ctrlKey: true }))
    expect(screen.queryByRole("textbox")).toBeNull()
    expect(document.querySelector("[data-slot=sidebar]")?.getAttribute("data-state")).toBe("collapsed")
    await act(async () => void fireEvent.contextMenu(screen.getByRole("button", { name: "Garden" })))
    await act(async () => void fireEvent.click(await screen.findByRole("menuitem", { name: "Edit name and color" })))
    expect(document.querySelector("[data-slot=sidebar]")?.getAttribute("data-state")).toBe("expanded")
    expect(nameField().value).toBe("Garden")
    expect(callsOf("update_project")).toEqual([])
  })
})

describe("Move up and Move down", () => {
  it.each([
    ["the first row", [garden, taxes, errands], "Garden", [true, false]],
    ["a middle row", [garden, taxes, errands], "Taxes", [false, false]],
    ["the last row", [garden, taxes, errands], "Errands", [false, true]],
    ["the only row", [garden], "Garden", [true, true]],
  ] as const)("on %s", async (_case, projects, name, disabled) => {
    await renderGroup([...projects])
    const menu = await openActions(name)
    const state = (item: string) => within(menu).getByRole("menuitem", { name: item }).hasAttribute("data-disabled")
    expect([state("Move up"), state("Move down")]).toEqual(disabled)
  })

  it("sends the swapped list, changes nothing before the reply and stays busy until the new list is in", async () => {
    await renderGroup([garden, taxes, errands])
    const reply = deferred<Project[]>()
    const refetch = deferred<Project[]>()
    answerCommand("reorder_projects", () => reply.promise)
    await choose("Taxes", "Move down")
    await waitFor(() => expect(callsOf("reorder_projects")).toEqual([{ input: { projectIds: [1, 3, 2] } }]))
    expect(rowNames()).toEqual(["Garden", "Taxes", "Errands"])
    answerCommand("list_projects", () => refetch.promise)
    act(() => reply.resolve([garden, errands, taxes]))
    // The reply is in once the change's refetch of the list has gone out.
    await waitFor(() => expect(callsOf("list_projects")).toHaveLength(2))
    expect(rowNames()).toEqual(["Garden", "Taxes", "Errands"])
    const actionButton = screen.getByRole("button", { name: "Project actions for Garden" })
    expect(actionButton.hasAttribute("disabled")).toBe(true)
    expect(addButton().hasAttribute("disabled")).toBe(true)
    act(() => refetch.resolve([garden, errands, taxes]))
    await waitFor(() => expect(rowNames()).toEqual(["Garden", "Errands", "Taxes"]))
    await waitFor(() => expect(actionButton.hasAttribute("disabled")).toBe(false))
  })

  it("opens no row menu while the change runs", async () => {
    await renderGroup([garden, taxes])
    answerCommand("reorder_projects", () => deferred<Project[]>().promise)
    await choose("Garden", "Move down")
    await waitFor(() => expect(callsOf("reorder_projects")).toHaveLength(1))
    expect(screen.queryByRole("menu")).toBeNull()
    const actionButton = screen.getByRole("button", { name: "Project actions for Taxes" })
    await waitFor(() => expect(actionButton.hasAttribute("disabled")).toBe(true))
    await act(async () => void fireEvent.click(actionButton))
    expect(screen.queryByRole("menu")).toBeNull()
  })

  it("toasts a refused reorder", async () => {
    await renderGroup([garden, taxes])
    answerCommand("reorder_projects", () => Promise.reject({ code: "validation", message: "" }))
    await choose("Garden", "Move down")
    await waitFor(() => expect(toasts()).toEqual(["Unable to reorder projects"]))
    expect(rowNames()).toEqual(["Garden", "Taxes"])
  })
})

describe("Delete", () => {
  it.each([
    ["the open project shows Tasks", 2, { activeView: "tasks", activeProjectId: null }],
    ["another project keeps the page", 1, { activeView: "project", activeProjectId: 1 }],
  ] as const)("of %s", async (_case, openId, after) => {
    await renderGroup([garden, taxes])
    act(() => useAppStore.getState().navigateToProject(openId))
    await choose("Taxes", "Delete")
    await waitFor(() => expect(callsOf("delete_project")).toEqual([{ id: 2 }]))
    await waitFor(() => expect(rowNames()).toEqual(["Garden"]))
    expect(useAppStore.getState()).toMatchObject(after)
  })

  it("toasts the back end's text and keeps the row", async () => {
    await renderGroup([garden])
    answerCommand("delete_project", () => Promise.reject({ code: "not_found", message: "project 1 was not found" }))
    await choose("Garden", "Delete")
    await waitFor(() => expect(toasts()).toEqual(["project 1 was not found"]))
    expect(rowNames()).toEqual(["Garden"])
  })
})

describe("the focus after a change", () => {
  const focusedName = () => document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.textContent
  const rowButton = (name: string) => screen.getByRole("button", { name })

  it.each([
    ["Enter with a new name", "Yard", () => fireEvent.submit(nameField().form!), "Yard"],
    ["Enter with the same name", "Garden", () => fireEvent.submit(nameField().form!), "Garden"],
    ["the cancel button", "Yard", () => fireEvent.click(screen.getByRole("button", { name: "Cancel edit" })), "Garden"],
    ["Escape", "Yard", () => fireEvent.keyDown(nameField(), { key: "Escape" }), "Garden"],
  ] as const)("closing the editor with %s focuses the row's button", async (_case, typed, close, shown) => {
    await renderGroup([garden, taxes])
    await edit("Garden")
    await waitFor(() => expect(document.activeElement).toBe(nameField()))
    fireEvent.change(nameField(), { target: { value: typed } })
    await act(async () => void close())
    await waitFor(() => expect(focusedName()).toBe(shown))
    expect(rowNames()).toEqual([shown, "Taxes"])
    expect(document.activeElement).toBe(rowButton(shown))
  })

  it.each([
    ["a middle row goes to the next row", [garden, taxes, errands], "Taxes", "Errands"],
    ["the last row goes to the one before", [garden, taxes, errands], "Errands", "Taxes"],
    ["the only row goes to Add project", [garden], "Garden", "Add project"],
  ] as const)("deleting %s", async (_case, projects, name, next) => {
    await renderGroup([...projects])
    await choose(name, "Delete")
    await waitFor(() => expect(focusedName()).toBe(next))
    expect(rowNames()).not.toContain(name)
  })

  it("leaves a focus the user moved elsewhere where it is", async () => {
    const outside = document.createElement("button")
    document.body.append(outside)
    try {
      await renderGroup([garden, taxes])
      const list = deferred<Project[]>()
      await choose("Garden", "Delete")
      answerCommand("list_projects", () => list.promise)
      outside.focus()
      act(() => list.resolve([taxes]))
      // The change is over once its list is in and Add project is enabled again.
      await waitFor(() => expect(rowNames()).toEqual(["Taxes"]))
      await waitFor(() => expect(addButton().hasAttribute("disabled")).toBe(false))
      expect(document.activeElement).toBe(outside)
    } finally {
      outside.remove()
    }
  })
})

describe("a long project list", () => {
  // From the list's arrival to its first row on screen, measured for a short and a long list
  // in the same run: the first rows must not wait for the rest.
  async function timeToFirstRow(count: number) {
    const list = deferred<Project[]>()
    answerCommand("list_projects", () => list.promise)
    const page = await renderGroup(null)
    const start = performance.now()
    act(() => list.resolve(Array.from({ length: count }, (_, index) => makeProject(index + 1, { taskCount: 3 }))))
    await waitFor(() => expect(document.querySelector("[data-project-row]")).not.toBeNull(), { timeout: 60_000 })
    const elapsed = performance.now() - start
    page.unmount()
    return elapsed
  }

  it("shows its first rows as soon as a short one, then all of its rows in order", async () => {
    await timeToFirstRow(10)
    const short = await timeToFirstRow(10)
    const long = await timeToFirstRow(1000)
    // A hundred times the projects: a list mounted whole costs over a hundred times as long,
    // its first slice a few times the short list.
    expect(long).toBeLessThan(Math.max(short, 50) * 45)

    const projects = Array.from({ length: 150 }, (_, index) => makeProject(150 - index))
    await renderGroup(projects)
    await waitFor(() => expect(rowNames()).toHaveLength(150))
    expect(rowNames()).toEqual(projects.map((project) => project.name))
  }, 120_000)
})
