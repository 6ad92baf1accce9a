// The three task changes. Each stays pending until the lists on screen are fetched again: its
// onSuccess returns the invalidation, which a failed refetch does not fail (and which joins
// the refetches the change's event already started). A failed change invalidates nothing.
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query"
import type { CreateTaskInput, Task, UpdateTaskInput } from "@/bindings"
import { takeChangeMark, type ChangeMark } from "@/lib/change-events"
import { invalidateProjectQueries } from "@/projects/project-query-keys"
import { createTaskFromInput, saveTask, setTaskCompletion } from "@/tasks/task-commands"
import { invalidateTaskQueries } from "@/tasks/task-query-keys"

export type SetTaskCompletedVariables = { taskId: number; completed: boolean }
export type SaveTaskVariables = { task: Task | null; input: UpdateTaskInput }

export function useSetTaskCompletedMutation(fallback: string) {
  const queryClient = useQueryClient()
  return useMutation({
    onMutate: takeChangeMark,
    mutationFn: ({ taskId, completed }: SetTaskCompletedVariables) => setTaskCompletion(taskId, completed, fallback),
    // Completion changes no project's task count.
    onSuccess: (_task, _variables, mark) => invalidateTaskQueries(queryClient, mark),
  })
}

export function useCreateTaskMutation(fallback: string) {
  const queryClient = useQueryClient()
  return useMutation({
    onMutate: takeChangeMark,
    mutationFn: (input: CreateTaskInput) => createTaskFromInput(input, fallback),
    onSuccess: (_task, _input, mark) => invalidateTaskAndProjectQueries(queryClient, mark),
  })
}

export function useSaveTaskMutation(fallback: string) {
  const queryClient = useQueryClient()
  return useMutation({
    onMutate: takeChangeMark,
    mutationFn: ({ task, input }: SaveTaskVariables) => saveTask(task, input, fallback),
    onSuccess: (_task, _variables, mark) => invalidateTaskAndProjectQueries(queryClient, mark),
  })
}

function invalidateTaskAndProjectQueries(queryClient: QueryClient, mark: ChangeMark | undefined) {
  return Promise.all([invalidateTaskQueries(queryClient, mark), invalidateProjectQueries(queryClient, mark)])
}
