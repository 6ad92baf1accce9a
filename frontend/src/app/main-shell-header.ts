// The header's title and subtitle for the current view. A project view whose project is not
// in the loaded list (still loading, failed, or gone) reads "Projects" twice.
import { useTranslation } from "react-i18next"
import type { Project } from "@/bindings"
import { formatLocalDateTime } from "@/lib/dates"
import { AppView } from "@/store/navigation-slice"

export type ShellHeader = { title: string; subtitle: string }

export function useShellHeader(view: AppView, activeProject: Project | undefined, now: Date): ShellHeader {
  const { t: navigation } = useTranslation("navigation")
  const { t: app } = useTranslation("app")
  const { t: shell } = useTranslation("shell")
  const { t: projects } = useTranslation("projects")
  switch (view) {
    case AppView.MyDay:
      return { title: navigation("myDay"), subtitle: app("dateTime.sample", { value: formatLocalDateTime(now) }) }
    case AppView.Tasks:
      return { title: navigation("tasks"), subtitle: shell("tasksSubtitle") }
    case AppView.Settings:
      return { title: navigation("settings"), subtitle: shell("settingsSubtitle") }
    case AppView.Project:
      if (activeProject)
        return { title: activeProject.name, subtitle: projects("taskCount", { count: activeProject.taskCount }) }
      return { title: navigation("projects"), subtitle: navigation("projects") }
  }
}
