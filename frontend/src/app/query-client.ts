// The page's query cache: one per page, created when the entry module runs. Queries are
// neither refetched on window focus nor retried; each query sets its own freshness.
// Every command runs locally, so work never waits for a network ("always").
import { QueryClient } from "@tanstack/react-query"

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { refetchOnWindowFocus: false, retry: false, networkMode: "always" },
      mutations: { networkMode: "always" },
    },
  })
}
