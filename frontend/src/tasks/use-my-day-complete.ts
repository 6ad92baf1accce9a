// Whether the main page's icon may celebrate: at least one task due today is completed and
// none due today is still open. Renewed just after each local midnight.
import { useMemo } from "react"
import type { Task } from "@/bindings"
import { useCurrentDay } from "@/hooks/use-current-time"
import { localDayRange } from "@/lib/dates"

export function isMyDayComplete(tasks: readonly Task[], now: Date): boolean {
  const { start, end } = localDayRange(now)
  const dueToday = tasks.filter((task) => task.dueAt !== null && task.dueAt >= start && task.dueAt < end)
  return dueToday.some((task) => task.completedAt !== null) && dueToday.every((task) => task.completedAt !== null)
}

// The one seam for today's task list: the task list hook arrives with the task views and
// replaces this. Until then no task is due, so the day is never complete.
const noTasks: readonly Task[] = []
function useTodayTasks(): readonly Task[] {
  return noTasks
}

export function useMyDayComplete(): boolean {
  const now = useCurrentDay()
  const tasks = useTodayTasks()
  return useMemo(() => isMyDayComplete(tasks, now), [tasks, now])
}
