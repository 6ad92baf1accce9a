// The three counts of My Day over one fetched list, by the local calendar day of each due
// instant against the reference instant. Tasks without a due instant never count.
import type { Task } from "@/bindings"
import { localDayRange, type DayBounds } from "@/lib/dates"

export type MyDayStats = {
  activeDueToday: number
  completedDueToday: number
  activePastDue: number
}

export type MyDayPlacement = "today" | "past" | "other"

// Against the bounds of the reference instant's day (localDayRange), worked out once per list
// rather than once per task.
export function myDayPlacement(task: Task, today: DayBounds): MyDayPlacement {
  if (task.dueAt === null) return "other"
  if (task.dueAt >= today.start && task.dueAt < today.end) return "today"
  return task.dueAt < today.start ? "past" : "other"
}

export function countMyDayStats(tasks: readonly Task[], referenceInstant: Date): MyDayStats {
  const stats: MyDayStats = { activeDueToday: 0, completedDueToday: 0, activePastDue: 0 }
  const today = localDayRange(referenceInstant)
  for (const task of tasks) {
    const placement = myDayPlacement(task, today)
    const open = task.completedAt === null
    if (placement === "today" && open) stats.activeDueToday += 1
    else if (placement === "today") stats.completedDueToday += 1
    else if (placement === "past" && open) stats.activePastDue += 1
  }
  return stats
}

// Whether the day is done: something due today is completed and nothing due today is open.
export function isMyDayComplete(tasks: readonly Task[], referenceInstant: Date): boolean {
  const stats = countMyDayStats(tasks, referenceInstant)
  return stats.completedDueToday > 0 && stats.activeDueToday === 0
}
