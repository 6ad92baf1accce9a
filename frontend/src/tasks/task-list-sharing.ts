// How a refetched task list takes over the objects of the list it replaces. After every change
// the whole list is fetched again; in a long list nearly every task comes back unchanged. The
// query library's own deep comparison copies every object it walks and so makes two fresh
// objects of each task; this keeps each unchanged task's earlier object in one pass that makes
// none, so the earlier rows built from those objects stay valid too.
import type { Task } from "@/bindings"
import type { TaskListData } from "@/tasks/task-commands"

type Field = Task[keyof Task]

// Plain values the same, and arrays of plain values the same element by element.
function sameField(a: Field, b: Field): boolean {
  if (a === b) return true
  if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i] || typeof a[i] === "object") return false
  return true
}

// The same fields with the same values: a field only one of them has makes them differ.
function sameTask(a: Task, b: Task): boolean {
  let fields = 0
  for (const key in b) {
    if (!Object.hasOwn(a, key) || !sameField(a[key as keyof Task], b[key as keyof Task])) return false
    ++fields
  }
  for (const key in a) if (Object.hasOwn(a, key)) --fields
  return fields === 0
}

function isTaskList(data: unknown): data is TaskListData {
  return typeof data === "object" && data !== null && Array.isArray((data as TaskListData).tasks)
}

// The next list, each task equal to one of the earlier list by id and content replaced by the
// earlier object; the earlier list itself when nothing changed.
export function shareTaskList(earlier: unknown, next: unknown): unknown {
  if (!isTaskList(earlier) || !isTaskList(next)) return next
  const before = earlier.tasks
  let byId: Map<number, Task> | undefined
  const tasks = next.tasks.map((task, index) => {
    let match: Task | undefined = before[index]
    if (match?.id !== task.id) {
      byId ??= new Map(before.map((each) => [each.id, each]))
      match = byId.get(task.id)
    }
    return match !== undefined && sameTask(match, task) ? match : task
  })
  if (tasks.length === before.length && tasks.every((task, index) => task === before[index])) return earlier
  return { ...next, tasks }
}
