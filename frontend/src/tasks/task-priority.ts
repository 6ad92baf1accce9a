// The five priority levels, in ascending order, and the default of a new task.
import { useTranslation } from "react-i18next"

export const TaskPriority = {
  Lowest: 1,
  Low: 2,
  Normal: 3,
  High: 4,
  Urgent: 5,
} as const

export type TaskPriorityName = keyof typeof TaskPriority
export type TaskPriorityLevel = (typeof TaskPriority)[TaskPriorityName]

export const taskPriorityNames = Object.keys(TaskPriority) as TaskPriorityName[]
export const taskPriorityLevels = taskPriorityNames.map((name) => TaskPriority[name])
export const defaultTaskPriority: TaskPriorityLevel = TaskPriority.Normal

export function taskPriorityName(level: number): TaskPriorityName | undefined {
  return taskPriorityNames.find((name) => TaskPriority[name] === level)
}

// The translated name of each level, in the current language.
export function usePriorityLabels(): Record<TaskPriorityName, string> {
  const { t } = useTranslation("tasks")
  return {
    Lowest: t("priorityLevels.Lowest"),
    Low: t("priorityLevels.Low"),
    Normal: t("priorityLevels.Normal"),
    High: t("priorityLevels.High"),
    Urgent: t("priorityLevels.Urgent"),
  }
}
