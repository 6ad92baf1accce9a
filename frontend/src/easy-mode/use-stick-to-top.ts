// The one operation that switches the easy-mode window between stuck to the top and attached to
// the desktop, shared by the main header's toggle and the easy-mode page's pin. One call at a
// time per user of the hook: the running flag sits in a ref, so a second press handled before
// React renders again is ignored too.
import { useRef, useState } from "react"
import type { EasyModeControllerSnapshot, EasyModeVisibilityMode } from "@/bindings"
import { showErrorToast } from "@/components/error-toast"
import { setEasyModeVisibilityMode } from "@/easy-mode/easy-mode-commands"
import { useAppStore } from "@/store/app-store"

type StickToTopOptions = {
  // Given the snapshot the back end answered with, before the stored mode follows it.
  onSnapshot?: (snapshot: EasyModeControllerSnapshot) => void
  // The toast text when the failure has none of its own.
  fallback: string
}

// The mode asked for: with a pressed flag, what it says; without, the opposite of the stored one.
export function wantedVisibilityMode(
  pressed: boolean | undefined,
  stored: EasyModeVisibilityMode,
): EasyModeVisibilityMode {
  const stickToTop = pressed === undefined ? stored !== "stuck-to-top" : pressed
  return stickToTop ? "stuck-to-top" : "desktop-attached"
}

export function useStickToTop({ onSnapshot, fallback }: StickToTopOptions) {
  const isStuckToTop = useAppStore((s) => s.settings.easyModeVisibilityMode === "stuck-to-top")
  const [isUpdatingVisibilityMode, setUpdating] = useState(false)
  const running = useRef(false)

  const toggle = async (pressed?: boolean): Promise<void> => {
    if (running.current) return
    running.current = true
    setUpdating(true)
    try {
      const { settings, setEasyModeVisibilityMode: storeVisibilityMode } = useAppStore.getState()
      const snapshot = await setEasyModeVisibilityMode(wantedVisibilityMode(pressed, settings.easyModeVisibilityMode))
      onSnapshot?.(snapshot)
      storeVisibilityMode(snapshot.configuredVisibilityMode)
    } catch (error) {
      showErrorToast(error, fallback)
    } finally {
      running.current = false
      setUpdating(false)
    }
  }

  return { isStuckToTop, isUpdatingVisibilityMode, toggle }
}
