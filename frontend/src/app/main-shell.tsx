// The main page's frame: the collapsible sidebar, the header with the sidebar toggle, the
// view's title and subtitle and the stick-to-top toggle, exactly one view below it, and the
// toast host.
import { memo } from "react"
import { useTranslation } from "react-i18next"
import { AppSidebar } from "@/app/app-sidebar"
import { useShellHeader } from "@/app/main-shell-header"
import type { Project, ProjectId } from "@/bindings"
import { AppToaster } from "@/components/app-toaster"
import { showErrorToast } from "@/components/error-toast"
import { ViewErrorBoundary } from "@/components/view-error-boundary"
import { Separator } from "@/components/ui/separator"
import { SidebarInset, SidebarProvider, SidebarTrigger } from "@/components/ui/sidebar"
import { TooltipProvider } from "@/components/ui/tooltip"
import { StickToTopToggle } from "@/easy-mode/stick-to-top-toggle"
import { useCurrentMinute } from "@/hooks/use-current-time"
import { useMounted } from "@/hooks/use-mounted"
import { ProjectTasksView } from "@/projects/project-tasks-view"
import { useProjectList, useProjectListFailures } from "@/projects/use-project-list"
import { SettingsView } from "@/settings/settings-view"
import { useAppStore } from "@/store/app-store"
import { AppView } from "@/store/navigation-slice"
import { MyDayView } from "@/tasks/my-day-view"
import { TaskCollectionView } from "@/tasks/task-collection-view"

const noProjects: Project[] = []

export function MainShell() {
  const activeView = useAppStore((s) => s.activeView)
  const activeProjectId = useAppStore((s) => s.activeProjectId)
  const navigateToView = useAppStore((s) => s.navigateToView)
  const now = useCurrentMinute()
  const { t } = useTranslation("projects")
  const loadError = t("loadError")

  const projectList = useProjectList(loadError)
  // While loading or after a failure the list counts as empty.
  const projects = projectList.isError ? noProjects : (projectList.data ?? noProjects)
  const activeProject = projects.find((project) => project.id === activeProjectId)
  const header = useShellHeader(activeView, activeProject, now)
  // The hidden window shows after the page's first render: that render draws the frame, and
  // the view follows in the next, so the window waits for the frame alone.
  const viewReady = useMounted()

  // One toast per failed load.
  useProjectListFailures(loadError, (error) => showErrorToast(error, loadError))

  return (
    <TooltipProvider delay={0}>
      <SidebarProvider className="h-svh">
        <AppSidebar activeView={activeView} onViewChange={navigateToView} />
        <SidebarInset className="min-h-0 overflow-hidden">
          <header className="flex h-16 shrink-0 items-center gap-3 border-b px-4 md:px-6">
            <SidebarTrigger />
            <Separator orientation="vertical" aria-hidden className="h-10" />
            <div className="min-w-0 flex-1">
              <h1 className="truncate text-lg leading-tight font-semibold">{header.title}</h1>
              <p className="truncate text-sm text-muted-foreground">{header.subtitle}</p>
            </div>
            <StickToTopToggle />
          </header>
          <div data-slot="main-content" className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto p-4 md:p-6">
            <ViewErrorBoundary resetKey={`${activeView}:${activeProject?.id ?? ""}`}>
              {viewReady && <ShellContent view={activeView} projectId={activeProject ? activeProject.id : null} />}
            </ViewErrorBoundary>
          </div>
        </SidebarInset>
      </SidebarProvider>
      <AppToaster position="bottom-right" />
    </TooltipProvider>
  )
}

// Memoised: the frame re-renders for every new project list and every minute, the view only
// when it or its project changes.
const ShellContent = memo(function ShellContent({ view, projectId }: { view: AppView; projectId: ProjectId | null }) {
  switch (view) {
    case AppView.MyDay:
      return <MyDayView />
    case AppView.Tasks:
      return <TaskCollectionView />
    case AppView.Project:
      // A fresh view, with fresh filters, for each project.
      return <ProjectTasksView key={`project:${projectId}`} projectId={projectId} />
    case AppView.Settings:
      return <SettingsView />
  }
})
