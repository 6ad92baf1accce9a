// A project's page: a placeholder until the project pages are built.
import type { ProjectId } from "@/bindings"

export function ProjectTasksView({ projectId }: { projectId: ProjectId | null }) {
  return (
    <div
      data-placeholder-view="project"
      data-project-id={projectId ?? undefined}
      className="rounded-xl border border-dashed p-6"
    />
  )
}
