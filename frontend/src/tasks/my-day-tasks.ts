// What My Day fetches, lists and counts, bound to one reference instant: tasks due from the
// start of the past-due range to the end of today, in any completion state.
import dayjs from "dayjs"
import { useMemo } from "react"
import type { Task } from "@/bindings"
import { localDayRange, toDateInputValue, type DayBounds } from "@/lib/dates"
import { countMyDayStats, myDayPlacement, type MyDayStats } from "@/tasks/my-day-stats"
import { todayFilterState, type TaskFilterState } from "@/tasks/task-filters"

export const pastDueRanges = ["yesterday", "last-7-days", "last-30-days", "all"] as const
export type PastDueRange = (typeof pastDueRanges)[number]
export const initialPastDueRange: PastDueRange = "yesterday"

const daysBeforeToday: Record<PastDueRange, number | null> = {
  yesterday: 1,
  "last-7-days": 7,
  "last-30-days": 30,
  all: null,
}

export function isPastDueRange(value: unknown): value is PastDueRange {
  return (pastDueRanges as readonly unknown[]).includes(value)
}

export function myDayFilterState(range: PastDueRange, referenceInstant: Date): TaskFilterState {
  const days = daysBeforeToday[range]
  return {
    ...todayFilterState,
    due: "custom",
    customDueEndDate: toDateInputValue(referenceInstant),
    customDueStartDate: days === null ? "" : toDateInputValue(dayjs(referenceInstant).subtract(days, "day").toDate()),
  }
}

// Due today: shown, open or done. Due before today: shown only open, and only when asked.
export function isVisibleInMyDay(task: Task, referenceInstant: Date, showPastDue: boolean): boolean {
  return isVisibleOnDay(task, localDayRange(referenceInstant), showPastDue)
}

function isVisibleOnDay(task: Task, today: DayBounds, showPastDue: boolean): boolean {
  const placement = myDayPlacement(task, today)
  if (placement === "today") return true
  return placement === "past" && showPastDue && task.completedAt === null
}

export function useMyDayTasks(range: PastDueRange, showPastDue: boolean, referenceInstant: Date) {
  const filterState = useMemo(() => myDayFilterState(range, referenceInstant), [range, referenceInstant])
  const isVisible = useMemo(() => {
    const today = localDayRange(referenceInstant)
    return (task: Task) => isVisibleOnDay(task, today, showPastDue)
  }, [referenceInstant, showPastDue])
  const countStats = useMemo(
    () => (tasks: readonly Task[]): MyDayStats => countMyDayStats(tasks, referenceInstant),
    [referenceInstant],
  )
  return { filterState, isVisible, countStats }
}
