// The main page's root: connects the page to the back end, then renders the frame.
import { useEffect, useRef } from "react"
import { MainShell } from "@/app/main-shell"
import { useAppSyncEvents } from "@/app/use-app-sync-events"
import { showMainWindow } from "@/app/window-commands"
import { NAVIGATE_TO_MY_DAY_EVENT } from "@/bindings"
import { useBackendEvent } from "@/hooks/use-backend-event"
import { useLoadSettings } from "@/settings/use-load-settings"
import { isInShell } from "@/shell/page-api"
import { useAppStore } from "@/store/app-store"
import { AppView } from "@/store/navigation-slice"
import { warmTaskCollection } from "@/tasks/task-collection-warm-up"

// The main window stays hidden until its page asks for it: once, after the first render, and
// only inside the shell. A failure only reaches the console (and with it the log).
function useShowMainWindowOnce(): void {
  const asked = useRef(false)
  useEffect(() => {
    if (asked.current || !isInShell()) return
    asked.current = true
    showMainWindow().then(
      (result) => {
        if (result.status === "error") console.error("Failed to show main window", result.error)
      },
      (error: unknown) => console.error("Failed to show main window", error),
    )
  }, [])
}

// The Tasks page's code runs once, out of sight, just after the first render while the window
// is still hidden, so the first visit is not slower than a later one.
function useWarmTasksPageOnce(): void {
  useEffect(() => warmTaskCollection().cancel, [])
}

export default function App() {
  useLoadSettings()
  useAppSyncEvents()
  useShowMainWindowOnce()
  useWarmTasksPageOnce()
  useBackendEvent(NAVIGATE_TO_MY_DAY_EVENT, () => useAppStore.getState().navigateToView(AppView.MyDay))
  return <MainShell />
}
