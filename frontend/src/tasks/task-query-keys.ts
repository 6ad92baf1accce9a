// The keys of the task queries, each paired with its fetch. Every task query's key begins with
// "tasks", so invalidating that prefix refreshes every task list of the page. A list's key
// holds its filter as text, the local day of its reference instant and the caller's error
// fallback, in that order.
import { keepPreviousData, queryOptions, type QueryClient } from "@tanstack/react-query"
import { mustRestartRefetch, type ChangeMark } from "@/lib/change-events"
import { toDateInputValue } from "@/lib/dates"
import { fetchTaskList } from "@/tasks/task-commands"
import type { TaskFilterState } from "@/tasks/task-filters"
import { shareTaskList } from "@/tasks/task-list-sharing"

const ascending = (a: number, b: number) => a - b

// Fixed key order and sorted copies of the lists, so states that differ only in list order
// share one cache entry; the state itself is never sorted in place.
export function taskFilterKey(state: TaskFilterState): string {
  return JSON.stringify({
    customDueEndDate: state.customDueEndDate,
    customDueStartDate: state.customDueStartDate,
    due: state.due,
    priorities: [...state.priorities].sort(ascending),
    projectIds: [...state.projectIds].sort(ascending),
    status: state.status,
  })
}

export const taskQueryKeys = {
  all: ["tasks"] as const,
  lists: () => [...taskQueryKeys.all, "list"] as const,
  list: (state: TaskFilterState, referenceInstant: Date, fallback: string) =>
    [...taskListQueryKey(state, referenceInstant), fallback] as const,
}

// The prefix of one list's entries under every fallback text.
export function taskListQueryKey(state: TaskFilterState, referenceInstant: Date = new Date()) {
  return [...taskQueryKeys.lists(), taskFilterKey(state), toDateInputValue(referenceInstant)] as const
}

export const taskQueries = {
  // Always stale, so every mount and key change fetches; while a new key loads the previous
  // key's rows stay shown. A refetch keeps the objects of the tasks it did not change.
  list: (state: TaskFilterState, referenceInstant: Date, fallback: string) =>
    queryOptions({
      queryKey: taskQueryKeys.list(state, referenceInstant, fallback),
      queryFn: () => fetchTaskList(state, referenceInstant, fallback),
      staleTime: 0,
      placeholderData: keepPreviousData,
      structuralSharing: shareTaskList,
    }),
}

// After a change sent at the mark, refetches the change event already started are joined.
export function invalidateTaskQueries(queryClient: QueryClient, mark?: ChangeMark): Promise<void> {
  return queryClient.invalidateQueries(
    { queryKey: taskQueryKeys.all },
    { cancelRefetch: mustRestartRefetch("tasks", mark) },
  )
}
