// The header's pointer-down handler that starts dragging the easy-mode window; at most one drag
// exists per page, and a new press finishes (and settles) the one before it.
import { useCallback, useEffect, useRef, type PointerEvent } from "react"
import { canStartDrag, startEasyModeDrag, type EasyModeDragSession } from "@/easy-mode/easy-mode-drag"
import { useEasyModeUiStoreApi } from "@/easy-mode/easy-mode-ui-store"

export function useEasyModeDrag(): (event: PointerEvent<HTMLElement>) => void {
  const store = useEasyModeUiStoreApi()
  const session = useRef<EasyModeDragSession | null>(null)

  useEffect(() => () => session.current?.finish(), [])

  return useCallback(
    (event: PointerEvent<HTMLElement>) => {
      if (!canStartDrag(event.button, event.target)) return
      const focused = document.activeElement
      if (focused instanceof HTMLElement && focused !== document.body) focused.blur()
      event.preventDefault()
      session.current?.finish()
      session.current = startEasyModeDrag(event.currentTarget, event.pointerId, (snapshot) =>
        store.getState().setControllerSnapshot(snapshot),
      )
    },
    [store],
  )
}
