import { describe, expect, it } from "vitest"
import type { Task } from "@/bindings"
import { TaskCollectionContent } from "@/tasks/task-collection-view"
import { resolveTaskCollectionPreset } from "@/tasks/task-collection-presets"
import { renderPage } from "@/test/render-page"
import { loadedCollectionContent, makeTask } from "@/test/task-fixtures"

const rowIds = () => [...document.querySelectorAll<HTMLElement>("tr[data-task-id]")].map((row) => row.dataset.taskId)

describe("a long task table", () => {
  it("makes row records only for the rows it shows, in the sorted order", () => {
    // Every row record reads its task's title once; sorting by priority and due never does.
    let titleReads = 0
    const tasks: Task[] = Array.from({ length: 5_000 }, (_, index) => {
      const task = makeTask(index + 1, { priority: 1 + ((index + 1) % 5) })
      const title = task.title
      Object.defineProperty(task, "title", {
        enumerable: true,
        get: () => {
          ++titleReads
          return title
        },
      })
      return task
    })
    renderPage(
      <TaskCollectionContent
        config={resolveTaskCollectionPreset("full")}
        tasks={tasks}
        {...loadedCollectionContent}
        projects={[]}
        onFiltersChange={() => {}}
      />,
    )
    const shown = rowIds()
    expect(shown.slice(0, 3)).toStrictEqual(["4", "9", "14"])
    expect(shown.length).toBeLessThanOrEqual(40)
    expect(titleReads).toBeLessThanOrEqual(2 * shown.length)
  })
})
