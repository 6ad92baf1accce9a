// The keys of the task queries. Every task query's key begins with "tasks", so invalidating
// that prefix refreshes every task list of the page.
import type { QueryClient } from "@tanstack/react-query"

export const taskQueryKeys = {
  all: ["tasks"] as const,
  lists: () => [...taskQueryKeys.all, "list"] as const,
}

export function invalidateTaskQueries(queryClient: QueryClient): Promise<void> {
  return queryClient.invalidateQueries({ queryKey: taskQueryKeys.all })
}
