// What differs between the places that show a task list: the Tasks page ("full"), My Day's
// Today list, the easy-mode list and each project page. Resolving always gives a fresh copy,
// so a view resets its filters by the preset's identity text, never by object identity.
import type { ProjectId } from "@/bindings"
import type { TaskEditorDefaults } from "@/tasks/task-editor-store"
import { allTasksFilterState, todayFilterState, type TaskFilterState } from "@/tasks/task-filters"
import type { TaskColumnVisibility } from "@/tasks/task-table-model"

export type TaskCollectionConfig = {
  enableToolbar: boolean
  hasFrame?: boolean
  hasHeader?: boolean
  hasRowDividers?: boolean
  initialColumnVisibility?: TaskColumnVisibility
  initialFilterState: TaskFilterState
  isProjectFilterVisible: boolean
  isTaskDescriptionVisible?: boolean
  titleColumnWidth?: number
  dueAtColumnWidth?: number
  fluidTitleColumn?: boolean
  rowHeight?: number
  taskEditorDefaults?: TaskEditorDefaults
}

export type TaskCollectionPresetName = "full" | "myDay" | "easyMode"
export type TaskCollectionPreset = TaskCollectionPresetName | { type: "project"; projectId: ProjectId }

const compactList = {
  enableToolbar: false,
  hasFrame: false,
  hasHeader: false,
  initialColumnVisibility: { createdAt: false, priority: false, updatedAt: false },
  initialFilterState: todayFilterState,
  isProjectFilterVisible: false,
  isTaskDescriptionVisible: false,
  titleColumnWidth: 172,
  dueAtColumnWidth: 88,
  fluidTitleColumn: true,
} satisfies TaskCollectionConfig

export const taskCollectionPresets: Record<TaskCollectionPresetName, TaskCollectionConfig> = {
  full: {
    enableToolbar: true,
    hasFrame: true,
    hasHeader: true,
    hasRowDividers: true,
    initialColumnVisibility: { createdAt: false, updatedAt: false },
    initialFilterState: allTasksFilterState,
    isProjectFilterVisible: true,
    isTaskDescriptionVisible: true,
    titleColumnWidth: 320,
  },
  myDay: { ...compactList, hasRowDividers: true },
  easyMode: { ...compactList, hasRowDividers: false, rowHeight: 52 },
}

function copyConfig(config: TaskCollectionConfig): TaskCollectionConfig {
  return {
    ...config,
    initialColumnVisibility: config.initialColumnVisibility && { ...config.initialColumnVisibility },
    initialFilterState: {
      ...config.initialFilterState,
      priorities: [...config.initialFilterState.priorities],
      projectIds: [...config.initialFilterState.projectIds],
    },
    taskEditorDefaults: config.taskEditorDefaults && {
      ...config.taskEditorDefaults,
      projectIds: config.taskEditorDefaults.projectIds && [...config.taskEditorDefaults.projectIds],
    },
  }
}

export function resolveTaskCollectionPreset(preset: TaskCollectionPreset = "full"): TaskCollectionConfig {
  if (typeof preset === "string") return copyConfig(taskCollectionPresets[preset])
  const full = copyConfig(taskCollectionPresets.full)
  return {
    ...full,
    initialFilterState: { ...full.initialFilterState, projectIds: [preset.projectId] },
    isProjectFilterVisible: false,
    taskEditorDefaults: { projectIds: [preset.projectId] },
  }
}

export function taskCollectionPresetIdentity(preset: TaskCollectionPreset = "full"): string {
  return typeof preset === "string" ? preset : `project:${preset.projectId}`
}
