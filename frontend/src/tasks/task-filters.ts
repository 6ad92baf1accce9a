// The page-side filter of a task list: the state the filter bar edits, the rules a change
// follows, and its translation into the "filters" argument of list_tasks. Every date is local;
// every end bound sent is exclusive.
import dayjs from "dayjs"
import type { TaskFilters } from "@/bindings"
import { isCalendarDate, localDate, readInputValue } from "@/lib/calendar-date"
import { localDayRange, orderDateRange, toDateInputValue, toUnixSeconds } from "@/lib/dates"

export const taskStatusFilters = ["all", "active", "completed"] as const
export type TaskStatusFilter = (typeof taskStatusFilters)[number]

export const taskDueFilters = ["any", "overdue", "today", "upcoming", "no-due", "has-due", "custom"] as const
export type TaskDueFilter = (typeof taskDueFilters)[number]

export type TaskFilterState = {
  status: TaskStatusFilter
  due: TaskDueFilter
  // Both lists are kept in ascending order; empty means no condition.
  priorities: number[]
  projectIds: number[]
  // "YYYY-MM-DD" or empty; used only while due is "custom", but kept after leaving it.
  customDueStartDate: string
  customDueEndDate: string
}

export const allTasksFilterState: TaskFilterState = {
  status: "all",
  due: "any",
  priorities: [],
  projectIds: [],
  customDueStartDate: "",
  customDueEndDate: "",
}

export const todayFilterState: TaskFilterState = { ...allTasksFilterState, due: "today" }

export const earliestCustomDueDate = "1970-01-01"
export const latestCustomDueDate = "2099-12-31"

export function isDefaultTaskFilterState(state: TaskFilterState): boolean {
  return (
    state.status === "all" &&
    state.due === "any" &&
    state.priorities.length === 0 &&
    state.projectIds.length === 0 &&
    state.customDueStartDate === "" &&
    state.customDueEndDate === ""
  )
}

export function isTaskStatusFilter(value: unknown): value is TaskStatusFilter {
  return (taskStatusFilters as readonly unknown[]).includes(value)
}

export function isTaskDueFilter(value: unknown): value is TaskDueFilter {
  return (taskDueFilters as readonly unknown[]).includes(value)
}

// The custom range a due option stands for, so entering "custom" starts from what was shown.
function customRangePrefill(previous: TaskDueFilter, now: Date): { start: string; end: string } {
  const today = dayjs(now)
  switch (previous) {
    case "today":
    case "overdue":
      return { start: earliestCustomDueDate, end: toDateInputValue(now) }
    case "upcoming":
      return { start: toDateInputValue(today.add(1, "day").toDate()), end: latestCustomDueDate }
    default:
      return {
        start: toDateInputValue(today.subtract(1, "year").toDate()),
        end: toDateInputValue(today.add(1, "year").toDate()),
      }
  }
}

// The next state after a change from a control. A status or due value that is not one of
// the options leaves that field as it was. Only the first matching rule applies.
export function applyTaskFilterChange(
  state: TaskFilterState,
  change: Partial<TaskFilterState>,
  now: Date = new Date(),
): TaskFilterState {
  const accepted: Partial<TaskFilterState> = { ...change }
  if ("status" in accepted && !isTaskStatusFilter(accepted.status)) delete accepted.status
  if ("due" in accepted && !isTaskDueFilter(accepted.due)) delete accepted.due
  const next: TaskFilterState = { ...state, ...accepted }

  if (accepted.due === "custom" && state.due !== "custom") {
    const range = customRangePrefill(state.due, now)
    return { ...next, customDueStartDate: range.start, customDueEndDate: range.end }
  }
  if (accepted.due === "overdue") return { ...next, status: "active" }
  if (accepted.status !== undefined && accepted.status !== "active" && next.due === "overdue")
    return { ...next, due: "any" }
  return next
}

// The local midnight that begins the given day, offset by whole days; null unless the text
// is a complete calendar date, so a half-typed date never becomes a bound.
function localMidnight(dateText: string, dayOffset: number): number | null {
  const date = readInputValue(dateText)
  if (date === null || date.hour !== undefined || !isCalendarDate(date)) return null
  return toUnixSeconds(localDate(date.year, date.month, date.day + dayOffset))
}

export function toTaskFilters(state: TaskFilterState, now: Date = new Date()): TaskFilters {
  const filters: TaskFilters = { deleted: false }
  if (state.status === "active") filters.completed = false
  if (state.status === "completed") filters.completed = true

  switch (state.due) {
    case "any":
      break
    case "today": {
      const bounds = localDayRange(now)
      filters.dueAtStart = bounds.start
      filters.dueAtEnd = bounds.end
      break
    }
    case "upcoming":
      filters.dueAtStart = localDayRange(now).end
      filters.hasDue = true
      break
    case "overdue":
      filters.dueAtEnd = toUnixSeconds(now)
      filters.completed = false
      break
    case "no-due":
      filters.hasDue = false
      break
    case "has-due":
      filters.hasDue = true
      break
    case "custom": {
      // An incomplete date counts as empty before ordering, so it never swaps with a real one.
      const complete = (text: string) => (localMidnight(text, 0) === null ? "" : text)
      const range = orderDateRange({ start: complete(state.customDueStartDate), end: complete(state.customDueEndDate) })
      const start = localMidnight(range.start, 0)
      const end = localMidnight(range.end, 1)
      if (start !== null) filters.dueAtStart = start
      if (end !== null) filters.dueAtEnd = end
      break
    }
  }

  if (state.priorities.length > 0) filters.priorities = [...state.priorities]
  if (state.projectIds.length > 0) filters.projectIds = [...state.projectIds]
  return filters
}

// Adds or removes one value, keeping the list ascending; the given list is not changed.
export function toggleInAscendingList(list: readonly number[], value: number, included: boolean): number[] {
  const rest = list.filter((item) => item !== value)
  return included ? [...rest, value].sort((a, b) => a - b) : rest
}

// The state without the ids of projects that are no longer in the loaded project list; the
// same state object when every id is still listed, so a caller can tell nothing changed.
export function withoutMissingProjects(state: TaskFilterState, projects: readonly { id: number }[]): TaskFilterState {
  const listed = new Set(projects.map((project) => project.id))
  const kept = state.projectIds.filter((id) => listed.has(id))
  return kept.length === state.projectIds.length ? state : { ...state, projectIds: kept }
}
