// One task list of the page: always stale, so every mount and key change fetches; while a new
// key loads the previous key's rows stay shown. The reference instant ties the list to the
// local day: a view may pass its own, so one midnight tick changes all its keys at once.
import { keepPreviousData, useQuery } from "@tanstack/react-query"
import { useCurrentDay } from "@/hooks/use-current-time"
import { isInShell } from "@/shell/page-api"
import { fetchTaskList } from "@/tasks/task-commands"
import type { TaskFilterState } from "@/tasks/task-filters"
import { taskQueryKeys } from "@/tasks/task-query-keys"

export function useTaskList(state: TaskFilterState, fallback: string, referenceInstant?: Date) {
  const currentDay = useCurrentDay()
  const instant = referenceInstant ?? currentDay
  return useQuery({
    queryKey: taskQueryKeys.list(state, instant, fallback),
    queryFn: () => fetchTaskList(state, instant, fallback),
    staleTime: 0,
    placeholderData: keepPreviousData,
    // Outside the shell (a page opened in a plain browser) nothing is asked.
    enabled: isInShell(),
  })
}
