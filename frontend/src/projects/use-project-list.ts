// The list of active projects, cached under ["projects", "list", fallback] and fresh for a
// minute; a failure is an Error carrying the back end's text, or the fallback when it is blank.
import { useQuery } from "@tanstack/react-query"
import { commands, type Project } from "@/bindings"
import { toError } from "@/lib/error-message"
import { projectQueryKeys } from "@/projects/project-query-keys"

// list_projects has no back-end body yet; until the project commands land the query stays
// idle (no data, no error), which every caller shows as an empty list.
const projectCommandsAvailable = false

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
    enabled: enabled && projectCommandsAvailable,
  })
}
