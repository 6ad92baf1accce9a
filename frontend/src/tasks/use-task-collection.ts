// The data side of a task collection: the list for one filter state, completion with its own
// error, and Retry. The completion error clears itself on the first change of the list's state
// after it appeared that brings newer data or a settled success.
import { useQueryClient } from "@tanstack/react-query"
import { useCallback, useLayoutEffect, useRef, useState } from "react"
import { useTranslation } from "react-i18next"
import type { Task } from "@/bindings"
import { useCurrentDay } from "@/hooks/use-current-time"
import { toErrorMessage, toErrorMessageOrNull } from "@/lib/error-message"
import type { TaskFilterState } from "@/tasks/task-filters"
import type { TaskRowView } from "@/tasks/task-table-model"
import { taskListQueryKey } from "@/tasks/task-query-keys"
import { useTaskList } from "@/tasks/use-task-list"
import { useSetTaskCompletedMutation } from "@/tasks/use-task-mutations"

type CompletionError = { text: string; listState: string; dataUpdatedAt: number }

const noTasks: Task[] = []

export function useTaskCollection(
  completionFallback: string,
  filterState: TaskFilterState,
  listingFallback: string,
  referenceInstant?: Date,
) {
  const queryClient = useQueryClient()
  const currentDay = useCurrentDay()
  const instant = referenceInstant ?? currentDay
  const list = useTaskList(filterState, listingFallback, instant)
  const completion = useSetTaskCompletedMutation(completionFallback)
  const [completionError, setCompletionError] = useState<CompletionError | null>(null)

  const listState = `${list.dataUpdatedAt}|${list.isSuccess}|${list.isFetching}`
  // The list's state as of the last render, for an error that arrives later.
  const current = useRef({ listState, dataUpdatedAt: list.dataUpdatedAt })
  useLayoutEffect(() => {
    current.current = { listState, dataUpdatedAt: list.dataUpdatedAt }
  }, [listState, list.dataUpdatedAt])

  if (
    completionError !== null &&
    completionError.listState !== listState &&
    (list.dataUpdatedAt > completionError.dataUpdatedAt || (list.isSuccess && !list.isFetching))
  )
    setCompletionError(null)

  const { mutate } = completion
  const setTaskCompleted = useCallback(
    (taskId: number, completed: boolean) =>
      mutate(
        { taskId, completed },
        {
          onError: (error) =>
            setCompletionError({ text: toErrorMessage(error, completionFallback), ...current.current }),
        },
      ),
    [mutate, completionFallback],
  )

  // Under the list's own day, so Retry reaches the list shown even past midnight before the
  // view's day tick.
  const reload = useCallback(() => {
    setCompletionError(null)
    void queryClient.invalidateQueries({ queryKey: taskListQueryKey(filterState, instant) })
  }, [queryClient, filterState, instant])

  return {
    tasks: list.data?.tasks ?? noTasks,
    isLoading: list.isLoading,
    listError: toErrorMessageOrNull(list.error, listingFallback),
    completionError: completionError?.text ?? null,
    setTaskCompleted,
    reload,
    referenceInstant: instant,
  }
}

// A collection with the collection view's own fallback texts, as the data props of
// TaskCollectionContent: the Tasks view and My Day's Today list draw it the same way.
export function useTaskCollectionContent(filterState: TaskFilterState, referenceInstant?: Date) {
  const { t } = useTranslation("tasks")
  const collection = useTaskCollection(
    t("collection.completionErrorFallback"),
    filterState,
    t("collection.listingErrorFallback"),
    referenceInstant,
  )
  const { setTaskCompleted } = collection
  const onTaskCompletedChange = useCallback(
    (row: TaskRowView, completed: boolean) => setTaskCompleted(row.id, completed),
    [setTaskCompleted],
  )
  return {
    tasks: collection.tasks,
    isLoading: collection.isLoading,
    listError: collection.listError,
    completionError: collection.completionError,
    filterState,
    onRetry: collection.reload,
    onTaskCompletedChange,
  }
}
