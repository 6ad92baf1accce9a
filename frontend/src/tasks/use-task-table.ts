// The task table's model: the visible tasks in the table's order, and the rows made from them
// as they are shown, rebuilt only when the tasks, the language or the visibility filter change,
// each task's earlier row kept while it shows the same; the sorting and the column visibility,
// held while mounted.
import { useMemo, useState } from "react"
import { useTranslation } from "react-i18next"
import type { Task } from "@/bindings"
import { taskPriorityName, usePriorityLabels } from "@/tasks/task-priority"
import { useSortedTasks } from "@/tasks/use-sorted-tasks"
import {
  createTaskRowCache,
  hideableTaskColumnIds,
  initialTaskSorting,
  isTaskColumnVisible,
  nextTaskSorting,
  taskColumnIds,
  taskColumnVisibilityKey,
  taskColumnWidth,
  taskRowMaker,
  type TaskColumnId,
  type TaskColumnVisibility,
  type TaskRowLabels,
  type TaskRowView,
  type TaskSorting,
} from "@/tasks/task-table-model"

export type TaskCompletionAction = (row: TaskRowView, completed: boolean) => void

export type UseTaskTableOptions = {
  tasks: readonly Task[]
  isVisible?: (task: Task) => boolean
  onCompletionChange: TaskCompletionAction
  initialColumnVisibility?: TaskColumnVisibility
  isTaskDescriptionVisible?: boolean
  titleColumnWidth?: number
  dueAtColumnWidth?: number
  fluidTitleColumn?: boolean
}

export type TaskTableColumn = { id: TaskColumnId; width: number; label: string }

const everyTask = () => true
const allShown: TaskColumnVisibility = {}

export function useTaskTable({
  tasks,
  isVisible = everyTask,
  onCompletionChange,
  initialColumnVisibility = allShown,
  isTaskDescriptionVisible = true,
  titleColumnWidth,
  dueAtColumnWidth,
  fluidTitleColumn = false,
}: UseTaskTableOptions) {
  const { t, i18n } = useTranslation("tasks")
  const language = i18n.language
  const priorityLabels = usePriorityLabels()
  const [sorting, setSorting] = useState<TaskSorting>(initialTaskSorting)

  // The visibility starts from the given map and resets when that map changes in content.
  const givenKey = taskColumnVisibilityKey(initialColumnVisibility)
  const [visibilityState, setVisibilityState] = useState({ key: givenKey, visibility: initialColumnVisibility })
  let visibility = visibilityState.visibility
  if (visibilityState.key !== givenKey) {
    visibility = initialColumnVisibility
    setVisibilityState({ key: givenKey, visibility })
  }

  // One label record per language: rows built with it can be kept across builds.
  const rowLabels = useMemo<TaskRowLabels>(
    () => ({
      missingDueDate: t("collection.display.missingDueDateLabel"),
      due: {
        today: t("collection.display.dueDateLabels.today"),
        outOfRange: t("collection.display.dueDateLabels.outOfRange"),
        lastWeekday: (weekday) => t("collection.display.dueDateLabels.lastWeekday", { weekday }),
        nextWeekday: (weekday) => t("collection.display.dueDateLabels.nextWeekday", { weekday }),
      },
      priority: (level) => priorityLabels[taskPriorityName(level) ?? "Normal"],
    }),
    // The labels follow the language; t and the label record are new objects each render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [language],
  )
  const [rowCache] = useState(createTaskRowCache)
  // A new build (its instant now) for every new list, filter or language, as if every row
  // were made at once; only the rows shown are.
  const rowOf = useMemo(
    () => taskRowMaker(new Date(), rowLabels, rowCache),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tasks, isVisible, rowLabels, rowCache],
  )
  // Every task shown: the list itself, not a copy of a million entries.
  const visibleTasks = useMemo(() => (isVisible === everyTask ? tasks : tasks.filter(isVisible)), [tasks, isVisible])
  const collator = useMemo(() => new Intl.Collator(language, { numeric: true }), [language])
  const sortedTasks = useSortedTasks(visibleTasks, sorting, collator)

  // The labels and columns follow the language, the visibility and the widths only: the rows
  // take the columns, and a new list for every render of the view would render every row again.
  const columnLabels = useMemo<Record<TaskColumnId, string>>(
    () => ({
      title: t("collection.columnLabels.title"),
      dueAt: t("collection.columnLabels.dueAt"),
      priority: t("collection.columnLabels.priority"),
      createdAt: t("collection.columnLabels.createdAt"),
      updatedAt: t("collection.columnLabels.updatedAt"),
    }),
    // t is a new function each render; its texts change with the language.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [language],
  )
  const columns = useMemo<TaskTableColumn[]>(
    () =>
      taskColumnIds
        .filter((id) => isTaskColumnVisible(visibility, id))
        .map((id) => ({ id, label: columnLabels[id], width: taskColumnWidth(id, { titleColumnWidth, dueAtColumnWidth }) })),
    [visibility, columnLabels, titleColumnWidth, dueAtColumnWidth],
  )

  return {
    tasks: sortedTasks,
    rowOf,
    columns,
    sorting,
    setSorting,
    toggleSorting: (id: TaskColumnId) => setSorting((current) => nextTaskSorting(current, id)),
    visibility,
    setColumnVisible: (id: TaskColumnId, visible: boolean) =>
      setVisibilityState((state) => ({ ...state, visibility: { ...state.visibility, [id]: visible } })),
    hideableColumns: hideableTaskColumnIds.map((id) => ({ id, label: columnLabels[id], visible: isTaskColumnVisible(visibility, id) })),
    isTaskDescriptionVisible,
    fluidTitleColumn,
    onCompletionChange,
  }
}

export type TaskTableModel = ReturnType<typeof useTaskTable>
