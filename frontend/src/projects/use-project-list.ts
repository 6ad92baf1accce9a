// The list of active projects, cached under ["projects", "list", fallback] and fresh for a
// minute; a failure is an Error carrying the back end's text, or the fallback when it is blank.
// Outside the shell the query stays idle, and the page shows no projects.
import { useQuery } from "@tanstack/react-query"
import { commands, type Project } from "@/bindings"
import { toError } from "@/lib/error-message"
import { projectQueryKeys } from "@/projects/project-query-keys"
import { isInShell } from "@/shell/page-api"

async function fetchActiveProjects(fallback: string): Promise<Project[]> {
  const result = await commands.listProjects({ deleted: false }).catch((error: unknown) => {
    throw toError(error, fallback)
  })
  if (result.status === "error") throw toError(result.error, fallback)
  return result.data
}

export function useProjectList(fallback: string, enabled = true) {
  return useQuery({
    queryKey: projectQueryKeys.list(fallback),
    queryFn: () => fetchActiveProjects(fallback),
    staleTime: 60_000,
    enabled: enabled && isInShell(),
  })
}
