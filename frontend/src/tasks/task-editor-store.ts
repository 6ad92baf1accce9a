// The state of one task editor panel: whether it is open, the task being edited, the form and
// the form as it was opened, and the two error texts. The store, not the panel's trigger, owns
// all of it, so one store behind one panel can serve a whole view through openEditor.
import { createStore, type StoreApi } from "zustand/vanilla"
import type { ProjectId, Task, UpdateTaskInput } from "@/bindings"
import { parseDueInputValue, toDueInputValue } from "@/lib/dates"
import { trimWhiteSpace } from "@/lib/white-space"
import { defaultTaskPriority } from "@/tasks/task-priority"

export type TaskEditorForm = {
  completed: boolean
  title: string
  description: string
  // "YYYY-MM-DDTHH:mm" local, or empty for no due date.
  dueAtInput: string
  // "1" to "5".
  priority: string
  // In the order of selection.
  projectIds: ProjectId[]
}

// Starting values of a new task.
export type TaskEditorDefaults = { dueAt?: number; priority?: number; projectIds?: ProjectId[] }

export type TaskEditorRequest = { defaults?: TaskEditorDefaults; task: Task | null }

export type TaskSave = { input: UpdateTaskInput; task: Task | null }

export type TaskEditorState = {
  open: boolean
  task: Task | null
  form: TaskEditorForm
  initialForm: TaskEditorForm
  formError: string | null
  titleError: string | null
  openEditor: (request: TaskEditorRequest) => void
  closeEditor: () => void
  setCompleted: (completed: boolean) => void
  setTitle: (title: string) => void
  setDescription: (description: string) => void
  setDueAtInput: (dueAtInput: string) => void
  setPriority: (priority: string) => void
  setProjectIds: (projectIds: ProjectId[]) => void
  setFormError: (formError: string | null) => void
  prepareTaskSave: (titleRequired: string) => TaskSave | null
}

export type TaskEditorStore = StoreApi<TaskEditorState>

// A given task fills every field, an undated one with an empty due field; the defaults only
// start a new task, so opening an undated task never gives it a due date.
export function taskEditorFormFor({ defaults, task }: TaskEditorRequest): TaskEditorForm {
  if (task !== null)
    return {
      completed: task.completedAt !== null,
      title: task.title,
      description: task.description ?? "",
      dueAtInput: task.dueAt === null ? "" : toDueInputValue(task.dueAt),
      priority: String(task.priority),
      projectIds: [...task.projectIds],
    }
  return {
    completed: false,
    title: "",
    description: "",
    dueAtInput: defaults?.dueAt === undefined ? "" : toDueInputValue(defaults.dueAt),
    priority: String(defaults?.priority ?? defaultTaskPriority),
    projectIds: [...(defaults?.projectIds ?? [])],
  }
}

// Field by field in their fixed order, project ids in their order.
export function isTaskEditorDirty(state: Pick<TaskEditorState, "form" | "initialForm">): boolean {
  return JSON.stringify(state.form) !== JSON.stringify(state.initialForm)
}

// The due instant to send. The field holds minutes only, and a local time of a repeated hour
// reads as its first occurrence: while the field still shows the stored instant, that instant
// goes back unchanged, seconds and all.
export function dueAtToSave(dueAtInput: string, storedDueAt: number | null): number | null {
  if (storedDueAt !== null && dueAtInput === toDueInputValue(storedDueAt)) return storedDueAt
  return parseDueInputValue(dueAtInput)
}

export function taskSaveInput(form: TaskEditorForm, storedDueAt: number | null = null): UpdateTaskInput {
  return {
    completed: form.completed,
    description: trimWhiteSpace(form.description) === "" ? null : form.description,
    dueAt: dueAtToSave(form.dueAtInput, storedDueAt),
    priority: Number(form.priority),
    projectIds: [...form.projectIds],
    title: trimWhiteSpace(form.title),
  }
}

export function createTaskEditorStore(): TaskEditorStore {
  const emptyForm = taskEditorFormFor({ task: null })
  return createStore<TaskEditorState>()((set, get) => {
    const setField = <K extends keyof TaskEditorForm>(field: K, value: TaskEditorForm[K]) =>
      set((state) => ({ form: { ...state.form, [field]: value } }))
    return {
      open: false,
      task: null,
      form: emptyForm,
      initialForm: emptyForm,
      formError: null,
      titleError: null,
      openEditor: (request) => {
        const form = taskEditorFormFor(request)
        set({ open: true, task: request.task, form, initialForm: form, formError: null, titleError: null })
      },
      closeEditor: () => set({ open: false }),
      setCompleted: (completed) => setField("completed", completed),
      setTitle: (title) => set((state) => ({ form: { ...state.form, title }, titleError: null })),
      setDescription: (description) => setField("description", description),
      setDueAtInput: (dueAtInput) => setField("dueAtInput", dueAtInput),
      setPriority: (priority) => setField("priority", priority),
      setProjectIds: (projectIds) => setField("projectIds", projectIds),
      setFormError: (formError) => set({ formError }),
      prepareTaskSave: (titleRequired) => {
        const { form, task } = get()
        if (trimWhiteSpace(form.title) === "") {
          set({ titleError: titleRequired })
          return null
        }
        set({ formError: null, titleError: null })
        return { input: taskSaveInput(form, task?.dueAt ?? null), task }
      },
    }
  })
}
