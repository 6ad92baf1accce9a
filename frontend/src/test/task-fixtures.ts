// Tasks for page tests: every field set, overridden where a case needs it.
import type { Task } from "@/bindings"
import { toUnixSeconds } from "@/lib/dates"
import { allTasksFilterState } from "@/tasks/task-filters"

export function makeTask(id: number, fields: Partial<Task> = {}): Task {
  return {
    id,
    title: `Task ${id}`,
    description: null,
    priority: 3,
    dueAt: null,
    completedAt: null,
    deletedAt: null,
    createdAt: 1_700_000_000 + id,
    updatedAt: 1_700_000_000 + id,
    projectIds: [],
    ...fields,
  }
}

// Unix seconds of a local date and time.
export function localSeconds(year: number, month: number, day: number, hour = 0, minute = 0, second = 0): number {
  return toUnixSeconds(new Date(year, month - 1, day, hour, minute, second))
}

// A promise with its settle functions outside, to hold a command's answer.
export function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (reason: unknown) => void
  const promise = new Promise<T>((yes, no) => {
    resolve = yes
    reject = no
  })
  return { promise, resolve, reject }
}

// The data props of TaskCollectionContent for a list that has loaded, with no error, and
// actions that do nothing.
export const loadedCollectionContent = {
  isLoading: false,
  listError: null,
  completionError: null,
  filterState: allTasksFilterState,
  onRetry: () => {},
  onTaskCompletedChange: () => {},
}
