// The three task changes. Each stays pending until the lists on screen are fetched again: its
// onSuccess returns the invalidation, which a failed refetch does not fail. A failed change
// invalidates nothing.
import { useMutation, useQueryClient } from "@tanstack/react-query"
import type { CreateTaskInput, Task, UpdateTaskInput } from "@/bindings"
import { invalidateProjectQueries } from "@/projects/project-query-keys"
import { createTaskFromInput, saveTask, setTaskCompletion } from "@/tasks/task-commands"
import { invalidateTaskQueries } from "@/tasks/task-query-keys"

export type SetTaskCompletedVariables = { taskId: number; completed: boolean }
export type SaveTaskVariables = { task: Task | null; input: UpdateTaskInput }

export function useSetTaskCompletedMutation(fallback: string) {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: ({ taskId, completed }: SetTaskCompletedVariables) => setTaskCompletion(taskId, completed, fallback),
    // Completion changes no project's task count.
    onSuccess: () => invalidateTaskQueries(queryClient),
  })
}

export function useCreateTaskMutation(fallback: string) {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: (input: CreateTaskInput) => createTaskFromInput(input, fallback),
    onSuccess: () => Promise.all([invalidateTaskQueries(queryClient), invalidateProjectQueries(queryClient)]),
  })
}

export function useSaveTaskMutation(fallback: string) {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: ({ task, input }: SaveTaskVariables) => saveTask(task, input, fallback),
    onSuccess: () => Promise.all([invalidateTaskQueries(queryClient), invalidateProjectQueries(queryClient)]),
  })
}
