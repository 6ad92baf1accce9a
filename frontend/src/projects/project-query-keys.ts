// The keys of the project queries, each paired with its fetch. Every project query's key begins
// with "projects"; the active-project list carries the caller's error fallback as its last element.
import { queryOptions, type QueryClient } from "@tanstack/react-query"
import { mustRestartRefetch, type ChangeMark } from "@/lib/change-events"
import { fetchActiveProjects } from "@/projects/project-commands"

export const projectQueryKeys = {
  all: ["projects"] as const,
  lists: () => [...projectQueryKeys.all, "list"] as const,
  list: (fallback: string) => [...projectQueryKeys.lists(), fallback] as const,
}

export const projectQueries = {
  // The active projects, fresh for a minute; a failure is an Error carrying the back end's
  // text, or the fallback when it is blank.
  list: (fallback: string) =>
    queryOptions({
      queryKey: projectQueryKeys.list(fallback),
      queryFn: () => fetchActiveProjects(fallback),
      staleTime: 60_000,
    }),
}

// After a change sent at the mark, refetches the change event already started are joined.
export function invalidateProjectQueries(queryClient: QueryClient, mark?: ChangeMark): Promise<void> {
  return queryClient.invalidateQueries(
    { queryKey: projectQueryKeys.all },
    { cancelRefetch: mustRestartRefetch("projects", mark) },
  )
}
