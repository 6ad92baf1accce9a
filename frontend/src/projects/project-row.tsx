// One project in the sidebar: a 32 px row with the colour dot and the name (opens the
// project), the action button and the task count, and the same actions on a right click.
// While editing, the inline editor takes its place.
//
// Rows are memoised: a new list re-renders only the rows whose project or neighbours changed,
// and the busy flag reaches only the controls it disables, through ProjectChangesDisabled. The
// action button reads it below its menu trigger: a trigger takes milliseconds to render, and
// every busy change reaches every row.
import { ArrowDownIcon, ArrowUpIcon, EllipsisIcon, PencilIcon, Trash2Icon } from "lucide-react"
import { createContext, memo, use, useState, type ComponentProps } from "react"
import { useTranslation } from "react-i18next"
import type { Project, ProjectId, UpdateProjectInput } from "@/bindings"
import { ContextMenu, ContextMenuContent, ContextMenuTrigger } from "@/components/ui/context-menu"
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "@/components/ui/dropdown-menu"
import { MenuItem, MenuSeparator } from "@/components/ui/menu"
import {
  SidebarMenuAction,
  SidebarMenuBadge,
  SidebarMenuButton,
  SidebarMenuItem,
} from "@/components/ui/sidebar"
import { ProjectColorDot } from "@/projects/project-color-dot"
import { ProjectEditForm } from "@/projects/project-edit-form"
import type { MoveDirection } from "@/projects/use-project-actions"

// True while a project change runs or the list loads: every action and editor control is off.
export const ProjectChangesDisabled = createContext(false)

type ProjectRowProps = {
  project: Project
  isActive: boolean
  isFirst: boolean
  isLast: boolean
  // Whether the inline editor shows in place of the row; the group decides.
  editing: boolean
  onOpen: (id: ProjectId) => void
  onEdit: (id: ProjectId) => void
  onEditEnd: (project: Project, change: UpdateProjectInput | null) => void
  onEditCancel: (id: ProjectId) => void
  onMove: (id: ProjectId, direction: MoveDirection) => void
  onDelete: (id: ProjectId) => void
}

export const ProjectRow = memo(function ProjectRow({
  project,
  isActive,
  isFirst,
  isLast,
  editing,
  onOpen,
  onEdit,
  onEditEnd,
  onEditCancel,
  onMove,
  onDelete,
}: ProjectRowProps) {
  // "Edit name and color" and "Delete" act once their menu has finished closing, and that menu
  // then gives the focus back to nothing: the editor's name field, or the row now in the
  // deleted one's place, takes it. (Given back to the trigger, or past it when the row has
  // gone, it would land on another row or on the page; a menu still closing when the row goes
  // would drop it there after the group has placed it.)
  const [chosen, setChosen] = useState<"edit" | "delete" | null>(null)
  const actOnChosen = (open: boolean) => {
    if (open || !chosen) return
    setChosen(null)
    if (chosen === "edit") onEdit(project.id)
    else onDelete(project.id)
  }
  const finalFocus = chosen ? false : undefined

  if (editing)
    return (
      <SidebarMenuItem data-project-row={project.id}>
        <RowEditForm
          project={project}
          onSubmit={(change) => onEditEnd(project, change)}
          onCancel={() => onEditCancel(project.id)}
        />
      </SidebarMenuItem>
    )

  const items = (
    <ProjectActionItems
      isFirst={isFirst}
      isLast={isLast}
      onEdit={() => setChosen("edit")}
      onMove={(direction) => onMove(project.id, direction)}
      onDelete={() => setChosen("delete")}
    />
  )
  return (
    <ContextMenu onOpenChangeComplete={actOnChosen}>
      <ContextMenuTrigger render={<SidebarMenuItem data-project-row={project.id} />}>
        {/* Named by the project also on the rail, where the name is not displayed. The name
            stops short of the action button. */}
        <SidebarMenuButton
          isActive={isActive}
          tooltip={project.name}
          aria-label={project.name}
          onClick={() => onOpen(project.id)}
          className="group-has-data-[sidebar=menu-action]/menu-item:pr-14 group-data-[collapsible=icon]:justify-center"
        >
          <ProjectColorDot color={project.color} />
          <span className="group-data-[collapsible=icon]:hidden">{project.name}</span>
        </SidebarMenuButton>
        <DropdownMenu onOpenChangeComplete={actOnChosen}>
          <ProjectActionButton name={project.name} alwaysShown={isActive} />
          <DropdownMenuContent side="right" align="start" finalFocus={finalFocus} className="w-44">
            {items}
          </DropdownMenuContent>
        </DropdownMenu>
        <SidebarMenuBadge>{project.taskCount}</SidebarMenuBadge>
      </ContextMenuTrigger>
      <ContextMenuContent side="right" align="start" finalFocus={finalFocus} className="w-44">
        {items}
      </ContextMenuContent>
    </ContextMenu>
  )
})

function RowEditForm(props: Omit<ComponentProps<typeof ProjectEditForm>, "disabled">) {
  return <ProjectEditForm disabled={use(ProjectChangesDisabled)} {...props} />
}

// The ellipsis button that opens the row's drop-down menu: on the open project's row always,
// on the others from 768 px only while the row is hovered or focused or the menu is open.
// While disabled it dims its icon, never the button, so a hidden one stays hidden.
function ProjectActionButton({ name, alwaysShown }: { name: string; alwaysShown: boolean }) {
  const { t } = useTranslation("projects")
  return (
    <DropdownMenuTrigger
      render={
        <ActionButtonElement
          showOnHover={!alwaysShown}
          aria-label={t("projectActions", { name })}
          className="right-7 disabled:pointer-events-none disabled:[&>svg]:opacity-50"
        />
      }
    >
      <EllipsisIcon />
    </DropdownMenuTrigger>
  )
}

// The trigger's button, disabled while busy. A busy change re-renders this element alone; the
// native disabled attribute keeps presses, keys and focus from the trigger meanwhile.
function ActionButtonElement(props: ComponentProps<typeof SidebarMenuAction>) {
  const disabled = use(ProjectChangesDisabled)
  return <SidebarMenuAction {...props} disabled={disabled || props.disabled} />
}

type ProjectActionItemsProps = {
  isFirst: boolean
  isLast: boolean
  onEdit: () => void
  onMove: (direction: MoveDirection) => void
  onDelete: () => void
}

// The items of both menus, in their order.
function ProjectActionItems({ isFirst, isLast, onEdit, onMove, onDelete }: ProjectActionItemsProps) {
  const { t } = useTranslation("projects")
  const disabled = use(ProjectChangesDisabled)
  return (
    <>
      <MenuItem disabled={disabled} onClick={onEdit}>
        <PencilIcon />
        {t("editNameAndColor")}
      </MenuItem>
      <MenuItem disabled={disabled || isFirst} onClick={() => onMove("up")}>
        <ArrowUpIcon />
        {t("moveProjectUp")}
      </MenuItem>
      <MenuItem disabled={disabled || isLast} onClick={() => onMove("down")}>
        <ArrowDownIcon />
        {t("moveProjectDown")}
      </MenuItem>
      <MenuSeparator />
      <MenuItem variant="destructive" disabled={disabled} onClick={onDelete}>
        <Trash2Icon />
        {t("deleteProject")}
      </MenuItem>
    </>
  )
}
