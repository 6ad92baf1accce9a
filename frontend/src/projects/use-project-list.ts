// The list of active projects (projectQueries.list): cached under ["projects", "list", fallback]
// and fresh for a minute; a failure is an Error carrying the back end's text, or the fallback
// when it is blank.
import { useQuery } from "@tanstack/react-query"
import { projectQueries } from "@/projects/project-query-keys"

// list_projects has no back-end body yet; until the project commands land the query stays
// idle (no data, no error), which every caller shows as an empty list.
const projectCommandsAvailable = false

export function useProjectList(fallback: string, enabled = true) {
  return useQuery({ ...projectQueries.list(fallback), enabled: enabled && projectCommandsAvailable })
}
