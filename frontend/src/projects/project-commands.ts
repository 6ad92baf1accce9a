// The project changes as the pages send them: each unwraps its CommandResult into the reply or
// an Error carrying the back end's message, trimmed, or the caller's fallback when it is blank.
// Only this module and the bindings name project commands.
import { commands, type CreateProjectInput, type Project, type ProjectId, type UpdateProjectInput } from "@/bindings"
import { unwrapCommandResult } from "@/lib/command-result"

// The mutation key of every project change; the sidebar is busy while any of them runs.
export const projectChangeMutationKey = ["project-change"] as const

// The active projects, for the list query.
export function fetchActiveProjects(fallback: string): Promise<Project[]> {
  return unwrapCommandResult(commands.listProjects({ deleted: false }), fallback)
}

export function createProject(input: CreateProjectInput, fallback: string): Promise<Project> {
  return unwrapCommandResult(commands.createProject(input), fallback)
}

export function updateProject(id: ProjectId, input: UpdateProjectInput, fallback: string): Promise<Project> {
  return unwrapCommandResult(commands.updateProject(id, input), fallback)
}

export function deleteProject(id: ProjectId, fallback: string): Promise<Project> {
  return unwrapCommandResult(commands.deleteProject(id), fallback)
}

export function reorderProjects(projectIds: ProjectId[], fallback: string): Promise<Project[]> {
  return unwrapCommandResult(commands.reorderProjects({ projectIds }), fallback)
}
