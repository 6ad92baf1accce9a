// How the easy-mode page keeps its controller snapshot: asked once when the page mounts, then
// replaced by every snapshot event (and by the replies of the page's own commands); the last
// one stored wins. A desktop attachment that fell back is reported once per distinct text.
import { useEffect, useRef } from "react"
import { EASY_MODE_CONTROLLER_SNAPSHOT_EVENT, type EasyModeControllerSnapshot } from "@/bindings"
import { showErrorToast } from "@/components/error-toast"
import { getEasyModeSnapshot } from "@/easy-mode/easy-mode-commands"
import { useEasyModeUiStoreApi } from "@/easy-mode/easy-mode-ui-store"
import { useBackendEvent } from "@/hooks/use-backend-event"
import { isInShell } from "@/shell/page-api"

export function useEasyModeSnapshotSync(): void {
  const store = useEasyModeUiStoreApi()
  // The ref keeps strict mode's replayed effect from asking twice; a reply that arrives once
  // the page has gone is dropped.
  const started = useRef(false)
  const mounted = useRef(false)
  useEffect(() => {
    mounted.current = true
    if (!started.current && isInShell()) {
      started.current = true
      getEasyModeSnapshot().then(
        (snapshot) => {
          if (mounted.current) store.getState().setControllerSnapshot(snapshot)
        },
        (error: unknown) => console.error("Failed to load Easy mode controller snapshot.", error),
      )
    }
    return () => {
      mounted.current = false
    }
  }, [store])

  useBackendEvent<EasyModeControllerSnapshot>(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT, ({ payload }) =>
    store.getState().setControllerSnapshot(payload),
  )
}

// The text to report for a snapshot: its error, trimmed, while the attachment fell back; else none.
export function attachmentFallbackText(snapshot: EasyModeControllerSnapshot | null): string | null {
  const text = snapshot?.isDesktopAttachmentFallback ? (snapshot.lastError ?? "").trim() : ""
  return text === "" ? null : text
}

// Every stored snapshot is looked at, however many arrive between two renders. A text is shown
// when it differs from the last one shown; a snapshot without one forgets it.
export function useAttachmentFallbackToast(fallback: string): void {
  const store = useEasyModeUiStoreApi()
  const shown = useRef<string | null>(null)
  useEffect(() => {
    const check = (snapshot: EasyModeControllerSnapshot | null) => {
      const text = attachmentFallbackText(snapshot)
      if (text === shown.current) return
      shown.current = text
      if (text !== null) showErrorToast(text, fallback)
    }
    check(store.getState().controllerSnapshot)
    return store.subscribe((state, previous) => {
      if (state.controllerSnapshot !== previous.controllerSnapshot) check(state.controllerSnapshot)
    })
  }, [store, fallback])
}
