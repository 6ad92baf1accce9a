// Loads the stored settings into the app store once when a page mounts. loadSettings shows
// its own toast and never rejects; the ref keeps StrictMode's replayed effect from loading twice.
// Outside the shell there is nothing to load: the page keeps its start language and shows in
// the built-in theme (the page stays invisible until a theme is applied).
import { useEffect, useRef } from "react"
import { applyTheme } from "@/lib/theme"
import { isInShell } from "@/shell/page-api"
import { useAppStore } from "@/store/app-store"

export function useLoadSettings(): void {
  const started = useRef(false)
  useEffect(() => {
    if (started.current) return
    started.current = true
    if (!isInShell()) {
      applyTheme(useAppStore.getState().settings.theme)
      return
    }
    useAppStore
      .getState()
      .loadSettings()
      .catch(() => {})
  }, [])
}
