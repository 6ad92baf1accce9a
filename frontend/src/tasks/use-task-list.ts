// One task list of the page (taskQueries.list). The reference instant ties the list to the
// local day: a view may pass its own, so one midnight tick changes all its keys at once.
import { useQuery } from "@tanstack/react-query"
import { useCurrentDay } from "@/hooks/use-current-time"
import { isInShell } from "@/shell/page-api"
import type { TaskFilterState } from "@/tasks/task-filters"
import { taskQueries } from "@/tasks/task-query-keys"

export function useTaskList(state: TaskFilterState, fallback: string, referenceInstant?: Date) {
  const currentDay = useCurrentDay()
  // Outside the shell (a page opened in a plain browser) nothing is asked.
  return useQuery({ ...taskQueries.list(state, referenceInstant ?? currentDay, fallback), enabled: isInShell() })
}
