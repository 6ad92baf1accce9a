import { describe, expect, it } from "vitest"
import {
  createTaskEditorStore,
  dueAtToSave,
  isTaskEditorDirty,
  taskEditorFormFor,
  type TaskEditorRequest,
} from "@/tasks/task-editor-store"
import { localSeconds, makeTask } from "@/test/task-fixtures"

const evening = localSeconds(2026, 1, 14, 23, 59)
const morning = localSeconds(2026, 1, 14, 9, 30)

describe("taskEditorFormFor", () => {
  it.each<[string, TaskEditorRequest, object]>([
    [
      "an existing undated task ignores the due default",
      { task: makeTask(1, { title: "Read", priority: 5, projectIds: [3] }), defaults: { dueAt: evening, priority: 1, projectIds: [9] } },
      { completed: false, title: "Read", description: "", dueAtInput: "", priority: "5", projectIds: [3] },
    ],
    [
      "an existing dated, completed task",
      { task: makeTask(2, { description: "  notes ", dueAt: morning, completedAt: 1 }) },
      { completed: true, title: "Task 2", description: "  notes ", dueAtInput: "2026-01-14T09:30", priority: "3", projectIds: [] },
    ],
    [
      "a new task with defaults",
      { task: null, defaults: { dueAt: evening, priority: 4, projectIds: [7] } },
      { completed: false, title: "", description: "", dueAtInput: "2026-01-14T23:59", priority: "4", projectIds: [7] },
    ],
    [
      "a new task without defaults",
      { task: null },
      { completed: false, title: "", description: "", dueAtInput: "", priority: "3", projectIds: [] },
    ],
  ])("%s", (_name, request, form) => {
    expect(taskEditorFormFor(request)).toStrictEqual(form)
  })

  it("copies the project ids", () => {
    const task = makeTask(1, { projectIds: [1, 2] })
    const form = taskEditorFormFor({ task })
    form.projectIds.push(3)
    expect(task.projectIds).toStrictEqual([1, 2])
  })
})

describe("the editor store", () => {
  function opened(projectIds: number[]) {
    const store = createTaskEditorStore()
    store.getState().openEditor({ task: makeTask(1, { projectIds }) })
    return store
  }

  it.each([
    ["re-adding the first of two projects", [1, 2], [2, 1], true],
    ["re-adding the last of two projects", [1, 2], [1, 2], false],
  ])("%s makes the form dirty: %s", (_name, before, after, dirty) => {
    const store = opened(before)
    store.getState().setProjectIds(before.slice(1))
    store.getState().setProjectIds(after)
    expect(isTaskEditorDirty(store.getState())).toBe(dirty)
  })

  it("is not dirty after a title change undone", () => {
    const store = opened([])
    store.getState().setTitle("Other")
    expect(isTaskEditorDirty(store.getState())).toBe(true)
    store.getState().setTitle("Task 1")
    expect(isTaskEditorDirty(store.getState())).toBe(false)
  })

  it.each<[string, { title: string; description: string; dueAtInput: string; priority: string }, object | null]>([
    ["a blank title", { title: "   ", description: "", dueAtInput: "", priority: "3" }, null],
    [
      "a padded title and a blank description",
      { title: "  Buy  ", description: " \n ", dueAtInput: "", priority: "2" },
      { completed: false, description: null, dueAt: null, priority: 2, projectIds: [], title: "Buy" },
    ],
    [
      "a padded description and a due time",
      { title: "a", description: "  x  ", dueAtInput: "2026-01-14T09:30", priority: "5" },
      { completed: false, description: "  x  ", dueAt: morning, priority: 5, projectIds: [], title: "a" },
    ],
    [
      "byte order marks, which are no white space, around the title and as the description",
      { title: "\ufeffBuy\ufeff", description: "\ufeff", dueAtInput: "", priority: "3" },
      { completed: false, description: "\ufeff", dueAt: null, priority: 3, projectIds: [], title: "\ufeffBuy\ufeff" },
    ],
  ])("prepareTaskSave with %s", (_name, fields, input) => {
    const store = createTaskEditorStore()
    store.getState().openEditor({ task: null })
    store.getState().setFormError("earlier failure")
    store.getState().setTitle(fields.title)
    store.getState().setDescription(fields.description)
    store.getState().setDueAtInput(fields.dueAtInput)
    store.getState().setPriority(fields.priority)
    const prepared = store.getState().prepareTaskSave("Task title is required.")
    if (input === null) {
      expect(prepared).toBeNull()
      expect(store.getState().titleError).toBe("Task title is required.")
      expect(store.getState().formError).toBe("earlier failure")
    } else {
      expect(prepared).toStrictEqual({ input, task: null })
      expect(store.getState().formError).toBeNull()
    }
  })
})

// New York falls back on 2026-11-01: 01:30 local comes twice, first at 05:30Z, then at 06:30Z.
describe("dueAtToSave", () => {
  const firstHalfPastOne = 1793511000
  const secondHalfPastOne = 1793514600
  const withSeconds = localSeconds(2026, 1, 14, 23, 59, 30)
  it.each<[string, string, number | null, number | null]>([
    ["the untouched second 01:30 of the repeated hour", "2026-11-01T01:30", secondHalfPastOne, secondHalfPastOne],
    ["the untouched first 01:30", "2026-11-01T01:30", firstHalfPastOne, firstHalfPastOne],
    ["untouched seconds", "2026-01-14T23:59", withSeconds, withSeconds],
    ["a changed minute, read as typed", "2026-01-14T23:58", withSeconds, localSeconds(2026, 1, 14, 23, 58)],
    ["a typed 01:30 of the repeated hour on a task due elsewhere", "2026-11-01T01:30", withSeconds, firstHalfPastOne],
    ["a cleared field", "", withSeconds, null],
    ["a date given to an undated task", "2026-01-14T09:30", null, morning],
    ["an undated task left undated", "", null, null],
  ])("sends %s", (_case, dueAtInput, stored, sent) => {
    expect(dueAtToSave(dueAtInput, stored)).toBe(sent)
  })

  it("keeps the stored instant of an edited task whose due field was not touched", () => {
    const store = createTaskEditorStore()
    store.getState().openEditor({ task: makeTask(1, { dueAt: secondHalfPastOne }) })
    store.getState().setTitle("Renamed")
    expect(store.getState().prepareTaskSave("Task title is required.")?.input.dueAt).toBe(secondHalfPastOne)
  })
})
