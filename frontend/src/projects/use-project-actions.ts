// The project group's changes: Add project, Move up and down, Delete, and the inline edit's
// update. Each is a mutation under projectChangeMutationKey and runs until its command has
// answered and the lists it invalidated have been fetched again, so the group stays busy
// until the new list is on screen: a second Move made sooner would swap positions in the old
// list and silently undo the first. Failures are toasted with the back end's text.
//
// The group also owns which row shows its inline editor, and where the focus goes when a
// change takes away the control that held it.
//
// The callbacks are stable (the rows are memoised) and read the list as last displayed;
// the order comes only from list_projects, never from the settings' stored order.
import { useIsMutating, useMutation, useQueryClient } from "@tanstack/react-query"
import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react"
import { useTranslation } from "react-i18next"
import type { Project, ProjectId, UpdateProjectInput } from "@/bindings"
import { showErrorToast } from "@/components/error-toast"
import { takeChangeMark } from "@/lib/change-events"
import { projectColorPalette } from "@/projects/project-colors"
import {
  createProject,
  deleteProject,
  projectChangeMutationKey,
  reorderProjects,
} from "@/projects/project-commands"
import { invalidateProjectQueries } from "@/projects/project-query-keys"
import { useProjectFocus } from "@/projects/use-project-focus"
import { useUpdateProject } from "@/projects/use-update-project"
import { useAppStore } from "@/store/app-store"
import { AppView } from "@/store/navigation-slice"
import { invalidateTaskQueries } from "@/tasks/task-query-keys"

export type MoveDirection = "up" | "down"

// The ids in their displayed order with one project swapped with its neighbour; unchanged
// when there is no neighbour on that side.
export function movedProjectIds(ids: ProjectId[], id: ProjectId, direction: MoveDirection): ProjectId[] {
  const moved = [...ids]
  const from = moved.indexOf(id)
  const to = direction === "up" ? from - 1 : from + 1
  if (from >= 0 && to >= 0 && to < moved.length) [moved[from], moved[to]] = [moved[to], moved[from]]
  return moved
}

export type ProjectActions = {
  isBusy: boolean
  // The project whose row shows its inline editor whenever it is displayed: set by the row's
  // Edit item and, after an Add, once its reorder has finished.
  editingProjectId: ProjectId | null
  startEdit: (id: ProjectId) => void
  // Closes the editor and hands the focus to the row's button; a change is sent.
  finishEdit: (project: Project, change: UpdateProjectInput | null) => void
  cancelEdit: (id: ProjectId) => void
  // Closes any editor without moving the focus (the sidebar folded to the rail).
  stopEditing: () => void
  addProject: () => void
  moveProject: (id: ProjectId, direction: MoveDirection) => void
  deleteProject: (id: ProjectId) => void
}

export function useProjectActions(
  projects: Project[],
  isListLoading: boolean,
  group: RefObject<HTMLElement | null>,
): ProjectActions {
  const queryClient = useQueryClient()
  const { t } = useTranslation("projects")
  const [editingProjectId, setEditingProjectId] = useState<ProjectId | null>(null)
  const requestFocus = useProjectFocus(group)
  const isBusy = useIsMutating({ mutationKey: projectChangeMutationKey }) > 0

  const displayed = useRef({ projects, isListLoading })
  useLayoutEffect(() => {
    displayed.current = { projects, isListLoading }
  })

  // Read at the click itself: a second click in the same frame finds the first one running.
  const canChange = useCallback(
    () => !displayed.current.isListLoading && queryClient.isMutating({ mutationKey: projectChangeMutationKey }) === 0,
    [queryClient],
  )

  const createError = t("createError")
  const reorderError = t("reorderError")
  const deleteError = t("deleteError")

  const add = useMutation({
    mutationKey: projectChangeMutationKey,
    mutationFn: async (ids: ProjectId[]) => {
      // Names are not checked for uniqueness: "New project 3" may exist already.
      const color = projectColorPalette[ids.length % projectColorPalette.length]
      const name = t("newProjectName", { count: ids.length + 1 })
      const createMark = takeChangeMark()
      const created = await createProject({ color, icon: null, name }, createError)
      await invalidateProjectQueries(queryClient, createMark)
      useAppStore.getState().navigateToProject(created.id)
      // The new project goes first; if that is refused it stays last, where create put it.
      try {
        const reorderMark = takeChangeMark()
        await reorderProjects([created.id, ...ids], reorderError)
        await invalidateProjectQueries(queryClient, reorderMark)
      } catch (error) {
        showErrorToast(error, reorderError)
      }
      return created
    },
    onSuccess: (created) => setEditingProjectId(created.id),
    onError: (error) => showErrorToast(error, createError),
  })

  const reorder = useMutation({
    mutationKey: projectChangeMutationKey,
    onMutate: takeChangeMark,
    mutationFn: (ids: ProjectId[]) => reorderProjects(ids, reorderError),
    onSuccess: (_projects, _ids, mark) => invalidateProjectQueries(queryClient, mark),
    onError: (error) => {
      requestFocus(null)
      showErrorToast(error, reorderError)
    },
  })

  const remove = useMutation({
    mutationKey: projectChangeMutationKey,
    onMutate: takeChangeMark,
    mutationFn: (id: ProjectId) => deleteProject(id, deleteError),
    onSuccess: (_deleted, id, mark) => {
      const refreshed = Promise.all([invalidateProjectQueries(queryClient, mark), invalidateTaskQueries(queryClient, mark)])
      // Deleting the open project shows Tasks; any other keeps the page.
      const { activeView, activeProjectId, navigateToView } = useAppStore.getState()
      if (activeView === AppView.Project && activeProjectId === id) navigateToView(AppView.Tasks)
      return refreshed
    },
    onError: (error) => {
      requestFocus(null)
      showErrorToast(error, deleteError)
    },
  })

  const update = useUpdateProject()

  const { mutate: addMutate } = add
  const { mutate: reorderMutate } = reorder
  const { mutate: removeMutate } = remove
  const { mutate: updateMutate } = update

  const addProject = useCallback(() => {
    if (!canChange()) return
    addMutate(displayed.current.projects.map((project) => project.id))
  }, [canChange, addMutate])

  const moveProject = useCallback(
    (id: ProjectId, direction: MoveDirection) => {
      if (!canChange()) return
      const ids = displayed.current.projects.map((project) => project.id)
      // The row's node may move in the list, which takes the focus off its action button.
      requestFocus({ kind: "actions", id })
      reorderMutate(movedProjectIds(ids, id, direction))
    },
    [canChange, reorderMutate, requestFocus],
  )

  const deleteOne = useCallback(
    (id: ProjectId) => {
      if (!canChange()) return
      const index = displayed.current.projects.findIndex((project) => project.id === id)
      requestFocus({ kind: "deleted", id, index })
      removeMutate(id)
    },
    [canChange, removeMutate, requestFocus],
  )

  const startEdit = useCallback((id: ProjectId) => setEditingProjectId(id), [])

  const finishEdit = useCallback(
    (project: Project, change: UpdateProjectInput | null) => {
      setEditingProjectId(null)
      requestFocus({ kind: "row", id: project.id })
      if (change && canChange()) updateMutate({ id: project.id, input: change })
    },
    [canChange, updateMutate, requestFocus],
  )

  const cancelEdit = useCallback(
    (id: ProjectId) => {
      setEditingProjectId(null)
      requestFocus({ kind: "row", id })
    },
    [requestFocus],
  )

  const stopEditing = useCallback(() => setEditingProjectId(null), [])

  return {
    isBusy,
    editingProjectId,
    startEdit,
    finishEdit,
    cancelEdit,
    stopEditing,
    addProject,
    moveProject,
    deleteProject: deleteOne,
  }
}
