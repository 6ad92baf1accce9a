import { describe, expect, it } from "vitest"
import type { Task } from "@/bindings"
import {
  fallbackRenderedRows,
  fallbackRowCount,
  initialTaskSorting,
  isOverdue,
  nextTaskSorting,
  sortFirstTasks,
  sortTasks,
  spacerHeights,
  taskColumnVisibilityKey,
  createTaskRowCache,
  taskRowMaker,
  type TaskColumnId,
  type TaskRowLabels,
  type TaskSorting,
} from "@/tasks/task-table-model"
import { resolveTaskCollectionPreset, taskCollectionPresetIdentity } from "@/tasks/task-collection-presets"
import { shareTaskList } from "@/tasks/task-list-sharing"
import { localSeconds, makeTask } from "@/test/task-fixtures"

const labels = {
  missingDueDate: "No due date",
  due: { today: "Today", outOfRange: "Date out of range", lastWeekday: (w: string) => `Last ${w}`, nextWeekday: (w: string) => `Next ${w}` },
  priority: (level: number) => `P${level}`,
}
const collator = new Intl.Collator("en", { numeric: true })
const now = new Date(2026, 0, 14, 12)

describe("nextTaskSorting", () => {
  const desc = (id: TaskColumnId) => ({ id, desc: true })
  const asc = (id: TaskColumnId) => ({ id, desc: false })
  it.each<[string, TaskSorting, TaskColumnId, object[]]>([
    ["Due from the initial sorting", initialTaskSorting, "dueAt", [desc("priority"), asc("dueAt")]],
    ["Due again", [desc("priority"), asc("dueAt")], "dueAt", [desc("priority"), desc("dueAt")]],
    ["Priority from the initial sorting", initialTaskSorting, "priority", [asc("priority")]],
    ["Priority again", [asc("priority")], "priority", [desc("priority")]],
    ["Task from the initial sorting", initialTaskSorting, "title", [asc("title")]],
    ["Created from title", [asc("title")], "createdAt", [asc("createdAt")]],
    ["Created again", [asc("createdAt")], "createdAt", [desc("createdAt")]],
    ["Due from nothing", [], "dueAt", [asc("dueAt")]],
  ])("%s", (_name, before, column, after) => {
    expect(nextTaskSorting(before, column)).toStrictEqual(after)
  })
})

describe("sortTasks", () => {
  const tasks = [
    makeTask(1, { priority: 3, dueAt: 100 }),
    makeTask(2, { priority: 3, dueAt: null }),
    makeTask(3, { priority: 5, dueAt: 50 }),
    makeTask(4, { priority: 3, dueAt: 200 }),
    makeTask(5, { priority: 3, dueAt: 100, title: "Task 10" }),
    makeTask(6, { priority: 3, dueAt: 100, title: "Task 9" }),
  ]
  const ids = (sorting: TaskSorting) => sortTasks(tasks, sorting, collator).map((task) => task.id)

  it.each<[string, TaskSorting, number[]]>([
    ["the initial sorting: urgent first, undated then latest first, ties in order", initialTaskSorting, [3, 2, 4, 1, 5, 6]],
    ["due ascending puts the undated last", [{ id: "dueAt", desc: false }], [3, 1, 5, 6, 4, 2]],
    ["title ascending, numerically", [{ id: "title", desc: false }], [1, 2, 3, 4, 6, 5]],
    ["created descending", [{ id: "createdAt", desc: true }], [6, 5, 4, 3, 2, 1]],
  ])("%s", (_name, sorting, expected) => {
    expect(ids(sorting)).toStrictEqual(expected)
    expect(tasks.map((task) => task.id)).toStrictEqual([1, 2, 3, 4, 5, 6])
  })
})

describe("sortFirstTasks", () => {
  // Few distinct values in every column, so most tasks tie with many others on each key; titles
  // repeat and differ in case and number width, which the collator orders.
  const titles = ["Task 10", "task 9", "Task 9", "Errand", "errand", "Task 100"]
  const tasks = Array.from({ length: 240 }, (_, index) =>
    makeTask(index + 1, {
      title: titles[(index * 7) % titles.length],
      priority: 1 + ((index * 3) % 5),
      dueAt: index % 4 === 0 ? null : 1_768_000_000 + ((index * 11) % 6) * 3600,
      createdAt: 1_700_000_000 + ((index * 5) % 9),
      updatedAt: 1_700_000_000 + ((index * 13) % 4),
    }),
  )
  const sortings: [string, TaskSorting][] = [
    ["the initial sorting", initialTaskSorting],
    ["nothing", []],
    ["priority ascending, title descending", [{ id: "priority", desc: false }, { id: "title", desc: true }]],
    ...(["title", "dueAt", "priority", "createdAt", "updatedAt"] as const).flatMap((id): [string, TaskSorting][] => [
      [`${id} ascending`, [{ id, desc: false }]],
      [`${id} descending`, [{ id, desc: true }]],
    ]),
  ]
  const ids = (list: readonly { id: number }[]) => list.map((task) => task.id)

  it.each(sortings)("gives the full sort's first rows in its order, then every other task once: %s", (_name, sorting) => {
    const sorted = ids(sortTasks(tasks, sorting, collator))
    for (const count of [0, 1, 7, 64, tasks.length - 1, tasks.length, tasks.length + 5]) {
      const first = ids(sortFirstTasks(tasks, sorting, collator, count))
      const settled = Math.min(count, tasks.length)
      expect(first.slice(0, settled)).toStrictEqual(sorted.slice(0, settled))
      expect([...first].sort((a, b) => a - b)).toStrictEqual(ids(tasks))
    }
    expect(ids(tasks)).toStrictEqual(Array.from({ length: tasks.length }, (_, index) => index + 1))
  })

  it("keeps the list's order among the other tasks and for ties across the cut", () => {
    // Every task ties on priority: the first rows are the first tasks of the list.
    const level = tasks.map((task) => ({ ...task, priority: 3 }))
    expect(ids(sortFirstTasks(level, [{ id: "priority", desc: true }], collator, 5))).toStrictEqual(ids(level))
  })
})

describe("the virtualiser's fallback window and spacers", () => {
  it.each([
    [0, 64, 0],
    [3, 64, 3],
    [24, 64, 24],
    [25, 64, 24],
    [1000, 64, 24],
    [1000, 52, 26],
    [25, 52, 25],
  ])("%i rows at %i px render %i", (count, height, rendered) => {
    expect(fallbackRowCount(count, height)).toBe(rendered)
  })

  it("spans rows by index and leaves the rest to the spacers", () => {
    const rendered = fallbackRenderedRows(1000, 64)
    expect(rendered[23]).toStrictEqual({ index: 23, start: 1472, end: 1536 })
    expect(spacerHeights(rendered, 64_000)).toStrictEqual({ top: 0, bottom: 62_464 })
    expect(spacerHeights(fallbackRenderedRows(3, 64), 192)).toStrictEqual({ top: 0, bottom: 0 })
    expect(spacerHeights([{ index: 10, start: 640, end: 704 }], 1280)).toStrictEqual({ top: 640, bottom: 576 })
  })
})

describe("the row records", () => {
  it.each([
    ["at 23:58:59", new Date(2026, 0, 14, 23, 58, 59), false],
    ["at 23:59:00", new Date(2026, 0, 14, 23, 59, 0), false],
    ["at 23:59:01", new Date(2026, 0, 14, 23, 59, 1), true],
  ])("a task due today at 23:59 is overdue %s: %s", (_name, at, overdue) => {
    const task = makeTask(1, { dueAt: localSeconds(2026, 1, 14, 23, 59) })
    expect(isOverdue(task, at)).toBe(overdue)
    expect(isOverdue({ ...task, completedAt: 1 }, at)).toBe(false)
  })

  it("labels a missing due date, and gives a task asked for again the same row", () => {
    const rowOf = taskRowMaker(now, labels, createTaskRowCache())
    const dated = makeTask(2, { dueAt: localSeconds(2026, 1, 14, 9) })
    const row = rowOf(dated)
    expect([row.id, row.dueAtLabel, row.priorityLabel, row.isOverdue]).toStrictEqual([2, "9:00 AM", "P3", true])
    expect(rowOf(dated)).toBe(row)
    expect(rowOf(makeTask(1)).dueAtLabel).toBe("No due date")
  })

  describe("across builds with one row cache", () => {
    // Due today at 13:00: overdue from 13:00 on, and labelled by its time all day.
    const task = makeTask(1, { dueAt: localSeconds(2026, 1, 14, 13) })

    it.each<[string, Date, TaskRowLabels, Task, boolean]>([
      ["a later instant of the same day, overdue alike", new Date(2026, 0, 14, 12, 30), labels, task, true],
      ["an instant past the due time", new Date(2026, 0, 14, 13, 0, 1), labels, task, false],
      ["the next day", new Date(2026, 0, 15, 8), labels, task, false],
      ["other labels", now, { ...labels, missingDueDate: "None" }, task, false],
      ["another object of the same task", now, labels, { ...task }, false],
    ])("a row is kept for %s: %s", (_name, at, rowLabels, again, kept) => {
      const cache = createTaskRowCache()
      const first = taskRowMaker(now, labels, cache)(task)
      expect(first.dueAtLabel).toBe("1:00 PM")
      const second = taskRowMaker(at, rowLabels, cache)(again)
      expect(second === first).toBe(kept)
      expect(second.isOverdue).toBe(isOverdue(task, at))
    })
  })

  it("compares column visibility maps by content", () => {
    expect(taskColumnVisibilityKey({ updatedAt: false, createdAt: false })).toBe(
      taskColumnVisibilityKey({ createdAt: false, updatedAt: false }),
    )
    expect(taskColumnVisibilityKey({ createdAt: false })).not.toBe(taskColumnVisibilityKey({ createdAt: true }))
  })
})

describe("the presets", () => {
  it("resolve to fresh copies named by their identity", () => {
    const first = resolveTaskCollectionPreset("myDay")
    first.initialFilterState.priorities.push(5)
    first.initialColumnVisibility!.dueAt = false
    expect(resolveTaskCollectionPreset("myDay").initialFilterState.priorities).toStrictEqual([])
    expect(resolveTaskCollectionPreset("myDay").initialColumnVisibility).toStrictEqual({
      createdAt: false,
      priority: false,
      updatedAt: false,
    })
    expect([undefined, "easyMode", { type: "project", projectId: 7 }].map((p) => taskCollectionPresetIdentity(p as never))).toStrictEqual([
      "full",
      "easyMode",
      "project:7",
    ])
  })

  it.each([
    ["full", { enableToolbar: true, hasHeader: true, isProjectFilterVisible: true, titleColumnWidth: 320 }],
    ["myDay", { enableToolbar: false, hasHeader: false, hasRowDividers: true, fluidTitleColumn: true, dueAtColumnWidth: 88 }],
    ["easyMode", { enableToolbar: false, hasFrame: false, hasRowDividers: false, rowHeight: 52, titleColumnWidth: 172 }],
  ])("%s", (name, fields) => {
    expect(resolveTaskCollectionPreset(name as never)).toMatchObject(fields)
  })

  it("gives a project page its project in the filters and the new-task defaults", () => {
    const project = resolveTaskCollectionPreset({ type: "project", projectId: 7 })
    expect(project.initialFilterState.projectIds).toStrictEqual([7])
    expect(project.isProjectFilterVisible).toBe(false)
    expect(project.taskEditorDefaults).toStrictEqual({ projectIds: [7] })
    expect(project.initialColumnVisibility).toStrictEqual({ createdAt: false, updatedAt: false })
  })
})

describe("a long list's way from the reply to the rows on screen", () => {
  // The reply's text as the page gets it, parsed, shared with nothing earlier, filtered, sorted
  // and its first screen of rows made: the path of a click on Tasks.
  function firstScreen(text: string): number {
    const start = performance.now()
    const listed = shareTaskList(undefined, { tasks: JSON.parse(text) as Task[] }) as { tasks: Task[] }
    const shown = sortTasks(listed.tasks.filter((task) => task.deletedAt === null), initialTaskSorting, collator)
    const rowOf = taskRowMaker(now, labels, createTaskRowCache())
    for (const task of shown.slice(0, fallbackRowCount(shown.length, 64))) void rowOf(task).dueAtLabel
    return performance.now() - start
  }
  const replyText = (count: number) =>
    JSON.stringify(
      Array.from({ length: count }, (_, index) =>
        makeTask(index + 1, {
          priority: 1 + (index % 5),
          dueAt: index % 4 === 0 ? null : 1_768_000_000 + (index % 200) * 3600,
          description: index % 3 === 0 ? `Notes on task ${index + 1}` : null,
          projectIds: index % 7 === 0 ? [] : [1 + (index % 50)],
        }),
      ),
    )

  it("costs ten times the rows far less than a hundred times the time", () => {
    const short = replyText(20_000)
    const long = replyText(200_000)
    firstScreen(short)
    const shortMs = Math.min(firstScreen(short), firstScreen(short), firstScreen(short))
    const longMs = Math.min(firstScreen(long), firstScreen(long))
    // Parsing grows with the rows and sorting a little faster (n log n, and a long list misses
    // the caches more): 11 to 25 times on a loaded machine. A step that compares each task with
    // many others costs a hundred times.
    expect(longMs).toBeLessThan(Math.max(shortMs, 5) * 40)
  }, 120_000)
})
