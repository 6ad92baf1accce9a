// The list of active projects (projectQueries.list): cached under ["projects", "list", fallback]
// and fresh for a minute; a failure is an Error carrying the back end's text, or the fallback
// when it is blank. Outside the shell the query stays idle, and the page shows no projects.
import { useQuery } from "@tanstack/react-query"
import { projectQueries } from "@/projects/project-query-keys"
import { isInShell } from "@/shell/page-api"

export function useProjectList(fallback: string, enabled = true) {
  return useQuery({ ...projectQueries.list(fallback), enabled: enabled && isInShell() })
}
