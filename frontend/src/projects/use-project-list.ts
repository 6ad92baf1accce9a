// The list of active projects (projectQueries.list): cached under ["projects", "list", fallback]
// and fresh for a minute; a failure is an Error carrying the back end's text, or the fallback
// when it is blank. Outside the shell the query stays idle, and the page shows no projects.
import { hashKey, useQuery, useQueryClient } from "@tanstack/react-query"
import { useEffect, useEffectEvent } from "react"
import { projectQueries, projectQueryKeys } from "@/projects/project-query-keys"
import { isInShell } from "@/shell/page-api"

export function useProjectList(fallback: string, enabled = true) {
  return useQuery({ ...projectQueries.list(fallback), enabled: enabled && isInShell() })
}

// Calls onFailure once for each failed load of that list, as the failure is stored: loads are
// not retried, so each failure is one new error.
export function useProjectListFailures(fallback: string, onFailure: (error: Error) => void) {
  const queryClient = useQueryClient()
  const report = useEffectEvent(onFailure)
  const listHash = hashKey(projectQueryKeys.list(fallback))
  useEffect(
    () =>
      queryClient.getQueryCache().subscribe((event) => {
        if (event.type === "updated" && event.action.type === "error" && event.query.queryHash === listHash)
          report(event.action.error as Error)
      }),
    [queryClient, listHash],
  )
}
