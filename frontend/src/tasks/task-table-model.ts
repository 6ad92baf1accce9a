// The rules of the task table without React: its columns, the row records made from tasks,
// the stable multi-key sort of the tasks, the header-click rule and the rows to render when the
// virtualiser has not measured yet.
import type { Task } from "@/bindings"
import { formatDueLabel, formatTimestamp, toDateInputValue, type DueDateLabels } from "@/lib/dates"

export const taskColumnIds = ["title", "dueAt", "priority", "createdAt", "updatedAt"] as const
export type TaskColumnId = (typeof taskColumnIds)[number]
export const hideableTaskColumnIds: readonly TaskColumnId[] = ["dueAt", "priority", "createdAt", "updatedAt"]

export type TaskSortingEntry = { id: TaskColumnId; desc: boolean }
export type TaskSorting = readonly TaskSortingEntry[]
export const initialTaskSorting: TaskSorting = [
  { id: "priority", desc: true },
  { id: "dueAt", desc: true },
]

export type TaskColumnVisibility = Partial<Record<TaskColumnId, boolean>>

export type TaskColumnWidths = { titleColumnWidth?: number; dueAtColumnWidth?: number }

export function taskColumnWidth(id: TaskColumnId, widths: TaskColumnWidths): number {
  switch (id) {
    case "title":
      return widths.titleColumnWidth ?? 320
    case "dueAt":
      return widths.dueAtColumnWidth ?? 196
    case "priority":
      return 120
    case "createdAt":
    case "updatedAt":
      return 184
  }
}

export function isTaskColumnVisible(visibility: TaskColumnVisibility, id: TaskColumnId): boolean {
  return id === "title" || visibility[id] !== false
}

// A visibility map by content: the same entries in another object or order are the same map.
export function taskColumnVisibilityKey(visibility: TaskColumnVisibility): string {
  return JSON.stringify(Object.entries(visibility).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
}

export type TaskRowLabels = {
  missingDueDate: string
  due: DueDateLabels
  priority: (level: number) => string
}

// Overdue is an instant comparison: a task due today at 23:59 is overdue just after 23:59:00.
export function isOverdue(task: Task, now: Date): boolean {
  return task.completedAt === null && task.dueAt !== null && task.dueAt * 1000 < now.getTime()
}

// One row of the table. Its texts are formatted when first read, against the instant the rows
// were built at: of ten thousand rows only those shown ever format a date. Its texts depend on
// that instant only through its local day and the row's overdue state.
class TaskRow {
  readonly id: number
  readonly title: string
  readonly description: string | null
  readonly dueAt: number | null
  readonly priority: number
  readonly isCompleted: boolean
  readonly isOverdue: boolean
  readonly sourceTask: Task
  readonly #now: Date
  readonly #day: string
  readonly #labels: TaskRowLabels
  #dueAtLabel?: string
  #dueAtFullLabel?: string
  #priorityLabel?: string
  #createdAtLabel?: string
  #updatedAtLabel?: string

  constructor(task: Task, now: Date, day: string, labels: TaskRowLabels) {
    this.id = task.id
    this.title = task.title
    this.description = task.description
    this.dueAt = task.dueAt
    this.priority = task.priority
    this.isCompleted = task.completedAt !== null
    this.isOverdue = isOverdue(task, now)
    this.sourceTask = task
    this.#now = now
    this.#day = day
    this.#labels = labels
  }

  // Whether a build at `now` (local day `day`) would make a row that shows the same.
  showsAsBuiltAt(now: Date, day: string, labels: TaskRowLabels): boolean {
    return this.#labels === labels && this.#day === day && this.isOverdue === isOverdue(this.sourceTask, now)
  }

  get dueAtLabel(): string {
    this.#dueAtLabel ??=
      this.dueAt === null ? this.#labels.missingDueDate : formatDueLabel(this.dueAt, this.#now, this.#labels.due)
    return this.#dueAtLabel
  }

  // The due instant in full, for the due label's tooltip and accessible name.
  get dueAtFullLabel(): string {
    this.#dueAtFullLabel ??= this.dueAt === null ? "" : formatTimestamp(this.dueAt)
    return this.#dueAtFullLabel
  }

  get priorityLabel(): string {
    this.#priorityLabel ??= this.#labels.priority(this.priority)
    return this.#priorityLabel
  }

  get createdAtLabel(): string {
    this.#createdAtLabel ??= formatTimestamp(this.sourceTask.createdAt)
    return this.#createdAtLabel
  }

  get updatedAtLabel(): string {
    this.#updatedAtLabel ??= formatTimestamp(this.sourceTask.updatedAt)
    return this.#updatedAtLabel
  }
}

export type TaskRowView = TaskRow

// The rows of earlier builds, by the task object each was made from. A refetched list keeps
// the objects of its unchanged tasks (the query cache shares them), so a build reuses their
// rows: one edit in a long list then makes one new row, not one for every task.
export type TaskRowCache = WeakMap<Task, TaskRow>

export function createTaskRowCache(): TaskRowCache {
  return new WeakMap()
}

// The rows of one build at `now`, each made when first asked for: of a million tasks only the
// rows shown are ever made, and a task asked for again gets the same row.
export function taskRowMaker(now: Date, labels: TaskRowLabels, cache: TaskRowCache): (task: Task) => TaskRowView {
  const day = toDateInputValue(now)
  return (task) => {
    const earlier = cache.get(task)
    if (earlier?.showsAsBuiltAt(now, day, labels)) return earlier
    const row = new TaskRow(task, now, day, labels)
    cache.set(task, row)
    return row
  }
}

// 2^53 - 1: a missing due instant sorts after every date ascending, before them descending.
const noDueSortValue = Number.MAX_SAFE_INTEGER

type NumericColumnId = Exclude<TaskColumnId, "title">

function sortValue(task: Task, id: NumericColumnId): number {
  switch (id) {
    case "dueAt":
      return task.dueAt ?? noDueSortValue
    case "priority":
      return task.priority
    case "createdAt":
      return task.createdAt
    case "updatedAt":
      return task.updatedAt
  }
}

// One sorting entry's comparison of the tasks at two places of the list. A number column's
// values are read once into one array, negated when descending: a long list's comparisons then
// read that array and not every task object again.
function entryComparison(tasks: readonly Task[], entry: TaskSortingEntry, collator: Intl.Collator) {
  const id = entry.id
  if (id === "title") {
    const sign = entry.desc ? -1 : 1
    return (a: number, b: number) => sign * collator.compare(tasks[a].title, tasks[b].title)
  }
  const values = new Float64Array(tasks.length)
  for (let i = 0; i < tasks.length; ++i) values[i] = entry.desc ? -sortValue(tasks[i], id) : sortValue(tasks[i], id)
  return (a: number, b: number) => values[a] - values[b]
}

// The table's order of the tasks at two places of the list: entry after entry, descending
// entries reversed, and tasks equal under all in their list order. No two places are equal.
function orderComparison(tasks: readonly Task[], sorting: TaskSorting, collator: Intl.Collator) {
  const comparisons = sorting.map((entry) => entryComparison(tasks, entry, collator))
  return (a: number, b: number) => {
    for (const compare of comparisons) {
      const result = compare(a, b)
      if (result !== 0) return result
    }
    return a - b
  }
}

// The tasks the rows are made of, in the table's order. The given list is not changed.
export function sortTasks(tasks: readonly Task[], sorting: TaskSorting, collator: Intl.Collator): Task[] {
  const order = new Uint32Array(tasks.length)
  for (let i = 0; i < order.length; ++i) order[i] = i
  order.sort(orderComparison(tasks, sorting, collator))
  return Array.from(order, (index) => tasks[index])
}

// The first `count` tasks of sortTasks's order, then every other task in the list's own order:
// one pass that keeps the best `count` places seen, so a long list's first screens are known
// long before all of it is sorted. The given list is not changed.
export function sortFirstTasks(tasks: readonly Task[], sorting: TaskSorting, collator: Intl.Collator, count: number): Task[] {
  if (count >= tasks.length) return sortTasks(tasks, sorting, collator)
  const compare = orderComparison(tasks, sorting, collator)
  const best: number[] = []
  for (let i = 0; i < tasks.length; ++i) {
    if (best.length === count && (count === 0 || compare(i, best[count - 1]) > 0)) continue
    let low = 0
    let high = best.length
    while (low < high) {
      const middle = (low + high) >>> 1
      if (compare(best[middle], i) < 0) low = middle + 1
      else high = middle
    }
    best.splice(low, 0, i)
    if (best.length > count) best.pop()
  }
  const chosen = new Uint8Array(tasks.length)
  for (const index of best) chosen[index] = 1
  const result = best.map((index) => tasks[index])
  for (let i = 0; i < tasks.length; ++i) if (chosen[i] === 0) result.push(tasks[i])
  return result
}

// A click makes an ascending column descending and anything else ascending; it changes the
// last entry in place when it is that column, and otherwise sorts by the column alone.
export function nextTaskSorting(sorting: TaskSorting, id: TaskColumnId): TaskSorting {
  const current = sorting.find((entry) => entry.id === id)
  const entry = { id, desc: current !== undefined && !current.desc }
  if (sorting.length > 0 && sorting[sorting.length - 1].id === id) return [...sorting.slice(0, -1), entry]
  return [entry]
}

export const virtualizerInitialRect = { width: 960, height: 480 }
export const virtualizerOverscan = 8

// Before the virtualiser's first computation: enough rows for the initial rect and both
// overscans.
export function fallbackRowCount(rowCount: number, rowHeight: number): number {
  return Math.min(rowCount, Math.ceil(virtualizerInitialRect.height / rowHeight) + 2 * virtualizerOverscan)
}

export type RenderedRow = { index: number; start: number; end: number }

export function fallbackRenderedRows(rowCount: number, rowHeight: number): RenderedRow[] {
  return Array.from({ length: fallbackRowCount(rowCount, rowHeight) }, (_, index) => ({
    index,
    start: index * rowHeight,
    end: (index + 1) * rowHeight,
  }))
}

// The heights of the empty rows above and below the rendered ones.
export function spacerHeights(rendered: readonly RenderedRow[], totalHeight: number): { top: number; bottom: number } {
  if (rendered.length === 0) return { top: 0, bottom: 0 }
  return { top: rendered[0].start, bottom: totalHeight - rendered[rendered.length - 1].end }
}
