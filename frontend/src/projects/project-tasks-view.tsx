// A project's page: the task collection view with the project preset (filtered to the project,
// its project filter hidden, new tasks filed under it), or, when the project is not in the
// loaded list, a bordered box saying the project has no tasks.
import { useTranslation } from "react-i18next"
import type { ProjectId } from "@/bindings"
import { TaskCollectionView } from "@/tasks/task-collection-view"

export function ProjectTasksView({ projectId }: { projectId: ProjectId | null }) {
  const { t } = useTranslation("projects")
  if (projectId === null)
    return (
      <div data-project-empty="" className="rounded-xl border p-6 text-sm text-muted-foreground">
        {t("empty")}
      </div>
    )
  return <TaskCollectionView preset={{ type: "project", projectId }} />
}
