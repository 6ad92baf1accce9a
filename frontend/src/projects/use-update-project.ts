// Renaming and recolouring a project, shown before the back end answers: every cached project
// list gets the change at once, the reply replaces it, and a refusal puts every list back as
// it was and toasts the back end's text. Either way the project queries are fetched again,
// and the change counts as running (the sidebar stays busy) until they are in.
import { useMutation, useQueryClient, type QueryKey } from "@tanstack/react-query"
import { useTranslation } from "react-i18next"
import type { Project, ProjectId, UpdateProjectInput } from "@/bindings"
import { showErrorToast } from "@/components/error-toast"
import { projectChangeMutationKey, updateProject } from "@/projects/project-commands"
import { invalidateProjectQueries, projectQueryKeys } from "@/projects/project-query-keys"

export type UpdateProjectVariables = { id: ProjectId; input: UpdateProjectInput }

type CachedLists = [QueryKey, Project[] | undefined][]

export function useUpdateProject() {
  const queryClient = useQueryClient()
  const { t } = useTranslation("projects")
  const fallback = t("updateError")

  const replaceInLists = (id: ProjectId, replace: (project: Project) => Project) => {
    for (const [key, list] of queryClient.getQueriesData<Project[]>({ queryKey: projectQueryKeys.lists() }))
      if (list) queryClient.setQueryData(key, list.map((project) => (project.id === id ? replace(project) : project)))
  }

  return useMutation({
    mutationKey: projectChangeMutationKey,
    mutationFn: ({ id, input }: UpdateProjectVariables) => updateProject(id, input, fallback),
    onMutate: async ({ id, input }): Promise<CachedLists> => {
      // A list answered after the patch would overwrite it with the old names.
      await queryClient.cancelQueries({ queryKey: projectQueryKeys.lists() }).catch(() => {})
      const copies = queryClient.getQueriesData<Project[]>({ queryKey: projectQueryKeys.lists() })
      replaceInLists(id, (project) => ({ ...project, name: input.name, color: input.color, icon: input.icon }))
      return copies
    },
    onSuccess: (project) => replaceInLists(project.id, () => project),
    onError: (error, _variables, copies) => {
      for (const [key, list] of copies ?? []) queryClient.setQueryData(key, list)
      showErrorToast(error, fallback)
    },
    onSettled: () => invalidateProjectQueries(queryClient),
  })
}
