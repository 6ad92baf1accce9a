// Projects for page tests, and a small stand-in for the project commands that keeps its list
// in the order list_projects answers, refusing what the back end refuses.
import type { Project, ProjectId } from "@/bindings"
import { answerCommand } from "@/test/fake-shell"

export function makeProject(id: ProjectId, fields: Partial<Project> = {}): Project {
  return {
    id,
    name: `Project ${id}`,
    color: null,
    icon: null,
    deletedAt: null,
    createdAt: 1_700_000_000 + id,
    updatedAt: 1_700_000_000 + id,
    taskCount: 0,
    ...fields,
  }
}

type Input = { name: string; color?: string | null; icon?: string | null }
const copies = (projects: Project[]) => projects.map((project) => ({ ...project }))
const notFound = (id: ProjectId) => Promise.reject({ code: "not_found", message: `project ${id} was not found` })

// Answers create, update, list, delete and reorder against one list; returns it for checks.
export function answerProjectCommands(initial: Project[]): { projects: Project[] } {
  const state = { projects: copies(initial) }
  let nextId = Math.max(0, ...initial.map((project) => project.id)) + 1
  answerCommand("list_projects", async () => copies(state.projects))
  answerCommand("create_project", async (args) => {
    const input = args.input as Input
    const project = makeProject(nextId++, { name: input.name, color: input.color ?? null, icon: input.icon ?? null })
    state.projects.push(project)
    return { ...project }
  })
  answerCommand("update_project", async (args) => {
    const { id, input } = args as { id: ProjectId; input: Input }
    const project = state.projects.find((each) => each.id === id)
    if (!project) return notFound(id)
    Object.assign(project, { name: input.name, color: input.color ?? null, icon: input.icon ?? null })
    return { ...project }
  })
  answerCommand("delete_project", async (args) => {
    const id = args.id as ProjectId
    const project = state.projects.find((each) => each.id === id)
    if (!project) return notFound(id)
    state.projects = state.projects.filter((each) => each.id !== id)
    return { ...project, deletedAt: 1_800_000_000, taskCount: 0 }
  })
  answerCommand("reorder_projects", async (args) => {
    const ids = (args.input as { projectIds: ProjectId[] }).projectIds
    const sorted = ids.flatMap((id) => state.projects.filter((project) => project.id === id))
    if (sorted.length !== state.projects.length || new Set(ids).size !== ids.length)
      return Promise.reject({
        code: "validation",
        message: "Project order must include each active project exactly once.",
      })
    state.projects = sorted
    return copies(sorted)
  })
  return state
}
