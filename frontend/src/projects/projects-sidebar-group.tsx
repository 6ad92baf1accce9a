// The sidebar's project group: the label, the Add project button and the scrolling list of
// project rows in the order list_projects gave (one skeleton row while it loads, "No projects"
// when it is empty or failed). On the icon rail only each row's colour dot remains. A long
// list mounts its rows a slice per frame.
import { PlusIcon } from "lucide-react"
import { useCallback, useRef, useState } from "react"
import { useTranslation } from "react-i18next"
import type { Project, ProjectId } from "@/bindings"
import {
  SidebarGroup,
  SidebarGroupAction,
  SidebarGroupLabel,
  SidebarMenu,
  SidebarMenuItem,
  SidebarMenuSkeleton,
  useSidebar,
} from "@/components/ui/sidebar"
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip"
import { ProjectChangesDisabled, ProjectRow } from "@/projects/project-row"
import { useProjectActions } from "@/projects/use-project-actions"
import { useProjectList } from "@/projects/use-project-list"
import { useRowsInSlices } from "@/projects/use-rows-in-slices"
import { useAppStore } from "@/store/app-store"
import { AppView } from "@/store/navigation-slice"

const noProjects: Project[] = []

export function ProjectsSidebarGroup() {
  const { t } = useTranslation("navigation")
  const { t: tProjects } = useTranslation("projects")
  const list = useProjectList(tProjects("loadError"))
  // A failed load shows no projects (the frame toasts the failure).
  const projects = list.isError ? noProjects : (list.data ?? noProjects)
  const group = useRef<HTMLDivElement>(null)
  const actions = useProjectActions(projects, list.isLoading, group)
  const activeProjectId = useAppStore((s) => (s.activeView === AppView.Project ? s.activeProjectId : null))
  const navigateToProject = useAppStore((s) => s.navigateToProject)
  const viewport = useRef<HTMLDivElement>(null)
  const disabled = actions.isBusy || list.isLoading
  const shownRows = useRowsInSlices(projects.length)
  const { state, isMobile, setOpen } = useSidebar()
  const onRail = state === "collapsed" && !isMobile

  // Folding the sidebar to the rail cancels an open edit; an edit that starts on the rail
  // unfolds it first.
  const [railSeen, setRailSeen] = useState(onRail)
  if (railSeen !== onRail) {
    setRailSeen(onRail)
    if (onRail) actions.stopEditing()
  }
  const { startEdit: startEditing } = actions
  const startEdit = useCallback(
    (id: ProjectId) => {
      if (onRail) setOpen(true)
      startEditing(id)
    },
    [onRail, setOpen, startEditing],
  )

  const addProject = () => {
    if (viewport.current) viewport.current.scrollTop = 0
    actions.addProject()
  }

  return (
    <SidebarGroup ref={group} data-project-group="" className="min-h-0 flex-1">
      <SidebarGroupLabel>{t("projects")}</SidebarGroupLabel>
      <Tooltip>
        <TooltipTrigger
          render={
            <SidebarGroupAction
              aria-label={t("addProject")}
              disabled={disabled}
              onClick={addProject}
              className="disabled:pointer-events-none disabled:opacity-50"
            />
          }
        >
          <PlusIcon />
        </TooltipTrigger>
        <TooltipContent side="right">{t("addProject")}</TooltipContent>
      </Tooltip>
      {/* A scrollbar of its own: it takes its width beside the rows, where the web view's
          overlay scrollbar would take clicks meant for their right end. */}
      <div
        ref={viewport}
        data-project-list-viewport="true"
        className="min-h-0 flex-1 overflow-y-auto [&::-webkit-scrollbar]:w-1.5 [&::-webkit-scrollbar-thumb]:rounded-full [&::-webkit-scrollbar-thumb]:bg-border"
      >
        <ProjectChangesDisabled value={disabled}>
          <SidebarMenu>
            {list.isLoading ? (
              <SidebarMenuItem>
                <SidebarMenuSkeleton showIcon />
              </SidebarMenuItem>
            ) : projects.length === 0 ? (
              <SidebarMenuItem className="px-2 py-1.5 text-sm text-muted-foreground group-data-[collapsible=icon]:hidden">
                {tProjects("noProjects")}
              </SidebarMenuItem>
            ) : (
              projects.slice(0, shownRows).map((project, index) => (
                <ProjectRow
                  key={project.id}
                  project={project}
                  isActive={project.id === activeProjectId}
                  isFirst={index === 0}
                  isLast={index === projects.length - 1}
                  editing={!onRail && project.id === actions.editingProjectId}
                  onOpen={navigateToProject}
                  onEdit={startEdit}
                  onEditEnd={actions.finishEdit}
                  onEditCancel={actions.cancelEdit}
                  onMove={actions.moveProject}
                  onDelete={actions.deleteProject}
                />
              ))
            )}
          </SidebarMenu>
        </ProjectChangesDisabled>
      </div>
    </SidebarGroup>
  )
}
