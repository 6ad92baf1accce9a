// The Tasks page's first render runs most of its code for the first time (the filter bar and
// its menus, the column menu, the table's header, the add button's editor); in a web process
// that has not run that code yet it takes about twice as long as a later visit. The warm-up
// renders the page's content once, loading and then empty, into a root of its own that is
// never part of the document, and then removes it. Nothing is shown or fetched, and the page's
// query cache is not touched: the root has an empty cache of its own and the content no data.
import { QueryClientProvider } from "@tanstack/react-query"
import { flushSync } from "react-dom"
import { createRoot } from "react-dom/client"
import { createQueryClient } from "@/app/query-client"
import type { Task } from "@/bindings"
import { resolveTaskCollectionPreset } from "@/tasks/task-collection-presets"
import { TaskCollectionContent } from "@/tasks/task-collection-view"

export type WarmUp = { done: Promise<void>; cancel: () => void }

const noTasks: Task[] = []
const ignore = () => {}

// Started just after the main page's first render, while its window is still hidden: the page
// then waits for its replies and the window, and neither its timers nor its scheduled renders
// run before the window shows, so each step renders at once (flushSync), from a microtask of
// its own so that no render of the page is under way.
export function warmTaskCollection(container: HTMLElement = document.createElement("div")): WarmUp {
  let cancelled = false
  const config = resolveTaskCollectionPreset("full")
  const queryClient = createQueryClient()
  const root = createRoot(container)
  const content = (isLoading: boolean) => (
    <QueryClientProvider client={queryClient}>
      <TaskCollectionContent
        config={config}
        tasks={noTasks}
        isLoading={isLoading}
        listError={null}
        completionError={null}
        filterState={config.initialFilterState}
        onRetry={ignore}
        onTaskCompletedChange={ignore}
        projects={[]}
        onFiltersChange={ignore}
      />
    </QueryClientProvider>
  )

  const run = async () => {
    for (const isLoading of [true, false]) {
      await Promise.resolve()
      if (cancelled) break
      flushSync(() => root.render(content(isLoading)))
    }
    await Promise.resolve()
    root.unmount()
    queryClient.clear()
  }
  return {
    done: run(),
    cancel: () => {
      cancelled = true
    },
  }
}
