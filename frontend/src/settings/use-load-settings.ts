// Loads the stored settings into the app store once when a page mounts. loadSettings shows
// its own toast and never rejects; the ref keeps StrictMode's replayed effect from loading twice.
// Outside the shell there is nothing to load and the page keeps its start language.
import { useEffect, useRef } from "react"
import { isInShell } from "@/shell/page-api"
import { useAppStore } from "@/store/app-store"

export function useLoadSettings(): void {
  const started = useRef(false)
  useEffect(() => {
    if (started.current || !isInShell()) return
    started.current = true
    useAppStore
      .getState()
      .loadSettings()
      .catch(() => {})
  }, [])
}
