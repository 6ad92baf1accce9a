// Keeps a page in step with changes made anywhere: settings events go to the app store, task
// and project events invalidate those query prefixes (and are noted, so that the change's own
// invalidation joins those refetches). Each handler returns at once; a failed
// reaction is only written to the console.
import { useQueryClient } from "@tanstack/react-query"
import {
  PROJECTS_CHANGED_EVENT,
  SETTINGS_CHANGED_EVENT,
  TASKS_CHANGED_EVENT,
  type Settings,
} from "@/bindings"
import { useBackendEvent } from "@/hooks/use-backend-event"
import { noteChangeEvent } from "@/lib/change-events"
import { invalidateProjectQueries } from "@/projects/project-query-keys"
import { useAppStore } from "@/store/app-store"
import { invalidateTaskQueries } from "@/tasks/task-query-keys"

function runReporting(work: () => Promise<unknown>, failure: string): void {
  Promise.resolve()
    .then(work)
    .catch((error: unknown) => console.error(failure, error))
}

export function useAppSyncEvents(): void {
  const queryClient = useQueryClient()
  useBackendEvent<Settings>(SETTINGS_CHANGED_EVENT, ({ payload }) =>
    runReporting(() => useAppStore.getState().applySettings(payload), "Failed to apply synced settings"),
  )
  useBackendEvent(TASKS_CHANGED_EVENT, () => {
    noteChangeEvent("tasks")
    runReporting(() => invalidateTaskQueries(queryClient), "Failed to refresh synced tasks")
  })
  useBackendEvent(PROJECTS_CHANGED_EVENT, () => {
    noteChangeEvent("projects")
    runReporting(() => invalidateProjectQueries(queryClient), "Failed to refresh synced projects")
  })
}
