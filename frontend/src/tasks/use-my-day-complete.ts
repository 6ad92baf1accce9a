// Whether the main page's icon may celebrate: at least one task due today is completed and
// none due today is still open. Renewed just after each local midnight and whenever the task
// lists are refetched; every user shares the one cached list of today's tasks.
import { useMemo } from "react"
import type { Task } from "@/bindings"
import { useCurrentDay } from "@/hooks/use-current-time"
import { isMyDayComplete } from "@/tasks/my-day-stats"
import { todayFilterState } from "@/tasks/task-filters"
import { useTaskList } from "@/tasks/use-task-list"

export { isMyDayComplete }

const noTasks: readonly Task[] = []

function useTodayTasks(referenceInstant: Date): readonly Task[] {
  return useTaskList(todayFilterState, "", referenceInstant).data?.tasks ?? noTasks
}

export function useMyDayComplete(): boolean {
  const now = useCurrentDay()
  const tasks = useTodayTasks(now)
  return useMemo(() => isMyDayComplete(tasks, now), [tasks, now])
}
