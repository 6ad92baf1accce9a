// The task commands as the pages call them: each unwraps its CommandResult into a value or
// an Error carrying the text to show. Only this module and the bindings name task commands.
import { commands, type CreateTaskInput, type Task, type UpdateTaskInput } from "@/bindings"
import { unwrapCommandResult as unwrap } from "@/lib/command-result"
import { toTaskFilters, type TaskFilterState } from "@/tasks/task-filters"

export type TaskListData = { tasks: Task[] }

export async function fetchTaskList(state: TaskFilterState, referenceInstant: Date, fallback: string): Promise<TaskListData> {
  return { tasks: await unwrap(commands.listTasks(toTaskFilters(state, referenceInstant)), fallback) }
}

export function setTaskCompletion(taskId: number, completed: boolean, fallback: string): Promise<Task> {
  return unwrap(commands.setTaskCompleted(taskId, completed), fallback)
}

export function createTaskFromInput(input: CreateTaskInput, fallback: string): Promise<Task> {
  return unwrap(commands.createTask(input), fallback)
}

// A new task (none given) is created; an existing one is replaced by the input as a whole.
export function saveTask(task: Task | null, input: UpdateTaskInput, fallback: string): Promise<Task> {
  return unwrap(task === null ? commands.createTask(input) : commands.updateTask(task.id, input), fallback)
}
