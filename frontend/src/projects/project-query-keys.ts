// The keys of the project queries. Every project query's key begins with "projects"; the
// active-project list carries the caller's error fallback as its last element.
import type { QueryClient } from "@tanstack/react-query"

export const projectQueryKeys = {
  all: ["projects"] as const,
  lists: () => [...projectQueryKeys.all, "list"] as const,
  list: (fallback: string) => [...projectQueryKeys.lists(), fallback] as const,
}

export function invalidateProjectQueries(queryClient: QueryClient): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: projectQueryKeys.all })
}
