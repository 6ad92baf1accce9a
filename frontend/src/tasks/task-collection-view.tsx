// The one component that lists tasks: the Tasks page, each project page, My Day's Today list
// and the easy-mode list, told apart by a preset. It fetches through the data layer, shows the
// toolbar (add, filters, column menu), the completion and list alerts, and the table. Without
// an editor callback the view hosts one row editor outside the table's rows.
import { AlertCircleIcon, PlusIcon, Settings2Icon } from "lucide-react"
import { useCallback, useLayoutEffect, useRef, useState } from "react"
import { useTranslation } from "react-i18next"
import type { Project, Task } from "@/bindings"
import { Alert, AlertAction, AlertDescription, AlertTitle } from "@/components/ui/alert"
import { Button } from "@/components/ui/button"
import {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuGroup,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu"
import { useProjectList } from "@/projects/use-project-list"
import {
  resolveTaskCollectionPreset,
  taskCollectionPresetIdentity,
  type TaskCollectionConfig,
  type TaskCollectionPreset,
} from "@/tasks/task-collection-presets"
import { TaskEditorSheet, type TaskEditorFinalFocus } from "@/tasks/task-editor-sheet"
import { createTaskEditorStore, type TaskEditorRequest } from "@/tasks/task-editor-store"
import { TaskFilterBar } from "@/tasks/task-filter-bar"
import { withoutMissingProjects, type TaskFilterState } from "@/tasks/task-filters"
import { TaskTable } from "@/tasks/task-table"
import type { TaskRowView } from "@/tasks/task-table-model"
import { useTaskCollectionContent } from "@/tasks/use-task-collection"
import { focusAfterRowRemoval } from "@/tasks/use-completion-focus"
import { useTaskTable, type TaskTableModel } from "@/tasks/use-task-table"

export type OpenTaskEditor = (request: TaskEditorRequest) => void

type TaskCollectionViewProps = {
  preset?: TaskCollectionPreset
  onOpenTaskEditor?: OpenTaskEditor
}

const noProjects: Project[] = []

export function TaskCollectionView({ preset, onOpenTaskEditor }: TaskCollectionViewProps) {
  const { t: tProjects } = useTranslation("projects")
  const identity = taskCollectionPresetIdentity(preset)
  const [resolved, setResolved] = useState(() => ({ identity, config: resolveTaskCollectionPreset(preset) }))
  const [filterState, setFilterState] = useState(resolved.config.initialFilterState)
  let config = resolved.config
  if (resolved.identity !== identity) {
    config = resolveTaskCollectionPreset(preset)
    setResolved({ identity, config })
    setFilterState(config.initialFilterState)
  }

  const content = useTaskCollectionContent(filterState)
  const projectList = useProjectList(tProjects("loadError"), config.isProjectFilterVisible)
  const projects = projectList.isError ? noProjects : (projectList.data ?? noProjects)
  // Once the list has loaded, a checked project that is gone leaves the filter; a pending or
  // failed list proves nothing, and a project page's own id (filter hidden) is never touched.
  if (config.isProjectFilterVisible && projectList.isSuccess) {
    const kept = withoutMissingProjects(filterState, projectList.data)
    if (kept !== filterState) setFilterState(kept)
  }

  return (
    <TaskCollectionContent
      config={config}
      {...content}
      projects={projects}
      onFiltersChange={setFilterState}
      onOpenTaskEditor={onOpenTaskEditor}
    />
  )
}

type TaskCollectionContentProps = {
  config: TaskCollectionConfig
  tasks: readonly Task[]
  isLoading: boolean
  listError: string | null
  completionError: string | null
  filterState: TaskFilterState
  isVisible?: (task: Task) => boolean
  onRetry: () => void
  onTaskCompletedChange: (row: TaskRowView, completed: boolean) => void
  projects?: readonly Project[]
  onFiltersChange?: (next: TaskFilterState) => void
  onOpenTaskEditor?: OpenTaskEditor
}

export function TaskCollectionContent({
  config,
  tasks,
  isLoading,
  listError,
  completionError,
  filterState,
  isVisible,
  onRetry,
  onTaskCompletedChange,
  projects,
  onFiltersChange,
  onOpenTaskEditor,
}: TaskCollectionContentProps) {
  const { t } = useTranslation("tasks")

  // The completion action stays one function while the caller's does its work, so the rows
  // are not rebuilt on every render.
  const completionTarget = useRef(onTaskCompletedChange)
  useLayoutEffect(() => {
    completionTarget.current = onTaskCompletedChange
  }, [onTaskCompletedChange])
  const onCompletionChange = useCallback(
    (row: TaskRowView, completed: boolean) => completionTarget.current(row, completed),
    [],
  )

  const table = useTaskTable({
    tasks,
    isVisible,
    onCompletionChange,
    initialColumnVisibility: config.initialColumnVisibility,
    isTaskDescriptionVisible: config.isTaskDescriptionVisible,
    titleColumnWidth: config.titleColumnWidth,
    dueAtColumnWidth: config.dueAtColumnWidth,
    fluidTitleColumn: config.fluidTitleColumn,
  })

  // One editor for every row, outside the virtualised rows: a row that unmounts (re-sorted,
  // filtered out, a new day) leaves the panel and its typing in place.
  const [rowEditorStore] = useState(createTaskEditorStore)
  const collectionRef = useRef<HTMLDivElement>(null)
  const shownRows = useRef(table.tasks)
  useLayoutEffect(() => {
    shownRows.current = table.tasks
  })
  // The edited row and its place, for the focus once its editor closes.
  const editedRow = useRef<{ id: number; index: number } | null>(null)
  const openRowEditor = useCallback<OpenTaskEditor>(
    (request) => {
      const id = request.task?.id
      editedRow.current = id === undefined ? null : { id, index: shownRows.current.findIndex((row) => row.id === id) }
      rowEditorStore.getState().openEditor(request)
    },
    [rowEditorStore],
  )
  const openEditor = onOpenTaskEditor ?? openRowEditor
  // Back to the row, or, when the save took it out of the list, to the row now in its place.
  const rowEditorFinalFocus = useCallback<TaskEditorFinalFocus>(() => {
    const edited = editedRow.current
    editedRow.current = null
    const frame = collectionRef.current?.querySelector<HTMLElement>("[data-slot=task-table-frame], [data-slot=task-table-empty]")
    if (!edited || !frame || shownRows.current.some((row) => row.id === edited.id)) return true
    return focusAfterRowRemoval(frame, shownRows.current, edited.index)
  }, [])

  if (config.enableToolbar && !onFiltersChange)
    throw new Error("TaskCollectionView requires onFiltersChange when toolbar is enabled.")
  if (config.isProjectFilterVisible && !projects)
    throw new Error("TaskCollectionView requires projects when project filtering is enabled.")

  if (listError !== null)
    return (
      <div className="flex min-h-0 flex-1 flex-col">
        <CollectionAlert title={t("collection.errorTitle")} text={listError} retry={t("collection.retryLabel")} onRetry={onRetry} />
      </div>
    )

  return (
    <div ref={collectionRef} data-slot="task-collection" className="flex min-h-0 flex-1 flex-col gap-4">
      {completionError !== null && (
        <CollectionAlert
          title={t("collection.errorTitle")}
          text={completionError}
          retry={t("collection.retryLabel")}
          onRetry={onRetry}
        />
      )}
      {config.enableToolbar && (
        <div className="flex flex-wrap items-start justify-between gap-2">
          {onOpenTaskEditor ? (
            <Button
              variant="outline"
              size="sm"
              data-task-editor-trigger=""
              onClick={() => onOpenTaskEditor({ defaults: config.taskEditorDefaults, task: null })}
            >
              <PlusIcon />
              {t("collection.addTaskLabel")}
            </Button>
          ) : (
            <TaskEditorSheet
              defaults={config.taskEditorDefaults}
              trigger={
                <Button variant="outline" size="sm">
                  <PlusIcon />
                  {t("collection.addTaskLabel")}
                </Button>
              }
            />
          )}
          <TaskFilterBar
            filterState={filterState}
            isProjectFilterVisible={config.isProjectFilterVisible}
            onChange={onFiltersChange!}
            projects={projects ?? []}
            trailing={<ColumnMenu table={table} />}
          />
        </div>
      )}
      <TaskTable
        table={table}
        hasFrame={config.hasFrame}
        hasHeader={config.hasHeader}
        hasRowDividers={config.hasRowDividers}
        rowHeight={config.rowHeight}
        isLoading={isLoading}
        onOpenTaskEditor={openEditor}
      />
      {!onOpenTaskEditor && (
        <TaskEditorSheet editorStore={rowEditorStore} trigger={null} finalFocus={rowEditorFinalFocus} />
      )}
    </div>
  )
}

function CollectionAlert({ title, text, retry, onRetry }: { title: string; text: string; retry: string; onRetry: () => void }) {
  return (
    <Alert variant="destructive">
      <AlertCircleIcon />
      <AlertTitle>{title}</AlertTitle>
      <AlertDescription>{text}</AlertDescription>
      <AlertAction>
        <Button variant="outline" size="sm" onClick={onRetry}>
          {retry}
        </Button>
      </AlertAction>
    </Alert>
  )
}

function ColumnMenu({ table }: { table: TaskTableModel }) {
  const { t } = useTranslation("tasks")
  const label = t("collection.columnVisibilityLabel")
  return (
    <DropdownMenu>
      <DropdownMenuTrigger render={<Button variant="outline" size="sm" />}>
        <Settings2Icon />
        {label}
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="w-44">
        <DropdownMenuGroup>
          <DropdownMenuLabel>{label}</DropdownMenuLabel>
          <DropdownMenuSeparator />
          {table.hideableColumns.map((column) => (
            <DropdownMenuCheckboxItem
              key={column.id}
              checked={column.visible}
              onCheckedChange={(checked) => table.setColumnVisible(column.id, checked)}
            >
              {column.label}
            </DropdownMenuCheckboxItem>
          ))}
        </DropdownMenuGroup>
      </DropdownMenuContent>
    </DropdownMenu>
  )
}
