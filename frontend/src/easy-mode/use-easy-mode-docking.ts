// Folding the easy-mode window into its dock handle and unfolding it. Tracks the pointer and the
// window focus into the UI store, evaluates the hide trigger on every change, and runs the hide
// and restore sequences. The animation counter makes a finishing step act only while its own
// sequence is still the current one: a collapse is sent only while its animation still runs, a
// restore overtaken by a cancel sends nothing.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type MouseEvent, type PointerEvent } from "react"
import {
  canDock,
  describeDockAnimation,
  dockSide,
  evaluateHideTrigger,
  initialHideTriggerMemory,
  isUserAway,
  needsRestoreWithoutDocking,
  showsOnlyDockHandle,
  type EasyModeDockAnimation,
} from "@/easy-mode/easy-mode-docking"
import { collapseEasyModeWindow, restoreEasyModeWindow } from "@/easy-mode/easy-mode-commands"
import { useEasyModeUiStore, useEasyModeUiStoreApi } from "@/easy-mode/easy-mode-ui-store"
import { prefersReducedMotion } from "@/lib/reduced-motion"
import { isInShell, isWindowFocused, onWindowFocusChanged } from "@/shell/page-api"

function nextAnimationFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()))
}

export type EasyModeRootHandlers = {
  onPointerDownCapture: (event: PointerEvent) => void
  onMouseDownCapture: (event: MouseEvent) => void
  onMouseMoveCapture: (event: MouseEvent) => void
  onMouseUpCapture: (event: MouseEvent) => void
  onPointerUpCapture: () => void
  onPointerCancelCapture: () => void
  onMouseEnter: () => void
  onMouseLeave: (event: MouseEvent) => void
}

export type EasyModeDocking = {
  // The running fold or unfold; while there is one the root takes no pointer events.
  animation: EasyModeDockAnimation | null
  completeAnimation: (animation: EasyModeDockAnimation) => void
  showsOnlyDockHandle: boolean
  dockSide: ReturnType<typeof dockSide>
  requestRestore: () => void
  rootHandlers: EasyModeRootHandlers
}

export function useEasyModeDocking(dockingEnabled: boolean): EasyModeDocking {
  const store = useEasyModeUiStoreApi()
  const snapshot = useEasyModeUiStore((s) => s.controllerSnapshot)
  const isFocused = useEasyModeUiStore((s) => s.isFocused)
  const isPointerActive = useEasyModeUiStore((s) => s.isPointerActive)
  const isPointerInside = useEasyModeUiStore((s) => s.isPointerInside)
  const phase = useEasyModeUiStore((s) => s.transitionPhase)
  const [reducedMotion] = useState(prefersReducedMotion)
  const [animation, setAnimation] = useState<EasyModeDockAnimation | null>(null)
  const counter = useRef(0)
  const running = useRef<EasyModeDockAnimation | null>(null)
  const restorePending = useRef(false)
  const trigger = useRef(initialHideTriggerMemory)
  const dockingEnabledNow = useRef(dockingEnabled)
  useLayoutEffect(() => {
    dockingEnabledNow.current = dockingEnabled
  })

  const cancel = useCallback(() => {
    counter.current += 1
    running.current = null
    setAnimation(null)
    store.getState().setTransitionPhase("idle")
  }, [store])

  const show = useCallback((next: EasyModeDockAnimation) => {
    running.current = next
    setAnimation(next)
  }, [])

  const sendCollapse = useCallback(
    async (stillCurrent: () => boolean) => {
      try {
        if (canDock(store.getState().controllerSnapshot)) {
          const reply = await collapseEasyModeWindow()
          store.getState().setControllerSnapshot(reply)
        }
      } catch (error) {
        console.error("Failed to collapse Easy mode.", error)
      } finally {
        if (stillCurrent()) cancel()
      }
    },
    [cancel, store],
  )

  const startHide = useCallback(() => {
    const current = store.getState().controllerSnapshot
    if (!dockingEnabledNow.current || !canDock(current) || !current?.clippedEdge) return
    counter.current += 1
    const own = counter.current
    store.getState().setTransitionPhase("collapsing")
    if (reducedMotion) void sendCollapse(() => counter.current === own)
    else show(describeDockAnimation(own, "collapse", current.clippedEdge))
  }, [reducedMotion, sendCollapse, show, store])

  const requestRestore = useCallback(() => {
    const current = store.getState().controllerSnapshot
    if (restorePending.current || current?.sizeState !== "collapsed") return
    counter.current += 1
    const own = counter.current
    restorePending.current = true
    store.getState().setTransitionPhase("restoring")
    const side = dockSide(current, dockingEnabledNow.current)
    const animated = !reducedMotion && side !== null
    void (async () => {
      try {
        if (animated) {
          show(describeDockAnimation(own, "restore", side))
          await nextAnimationFrame()
        }
        if (counter.current !== own) return
        const reply = await restoreEasyModeWindow()
        store.getState().setControllerSnapshot(reply)
      } catch (error) {
        console.error("Failed to restore the docked Easy mode.", error)
      } finally {
        if (!animated && counter.current === own) cancel()
        restorePending.current = false
      }
    })()
  }, [cancel, reducedMotion, show, store])

  const completeAnimation = useCallback(
    (finished: EasyModeDockAnimation) => {
      if (running.current !== finished) return
      if (finished.kind === "restore") cancel()
      else void sendCollapse(() => running.current === finished)
    },
    [cancel, sendCollapse],
  )

  // The hide trigger: edge-triggered, so an unchanged situation never repeats a command.
  useEffect(() => {
    const hideCondition =
      dockingEnabled && canDock(snapshot) && isUserAway({ isFocused, isPointerActive, isPointerInside })
    const step = evaluateHideTrigger(trigger.current, { dockingEnabled, hideCondition, phase })
    trigger.current = step.memory
    if (step.effect === "hide") startHide()
    // Docking switched off stops a fold, never an unfold: the window must come back.
    else if (step.effect === "cancel" && (running.current?.kind === "collapse" || phase === "collapsing")) cancel()
  }, [cancel, dockingEnabled, isFocused, isPointerActive, isPointerInside, phase, snapshot, startHide])

  useEffect(() => {
    if (needsRestoreWithoutDocking(snapshot, dockingEnabled)) requestRestore()
  }, [dockingEnabled, requestRestore, snapshot])

  useWindowFocus(dockingEnabled)
  usePointerRelease(isPointerActive)
  usePointerLeaveCheck(isPointerInside)

  const rootHandlers: EasyModeRootHandlers = {
    onPointerDownCapture: (event) => pressed(event.button),
    onMouseDownCapture: (event) => pressed(event.button),
    onMouseMoveCapture: (event) => {
      if (event.buttons === 0) inside()
    },
    onMouseUpCapture: (event) => {
      if (event.buttons === 0) inside()
    },
    onPointerUpCapture: () => inside(),
    onPointerCancelCapture: () => inside(),
    onMouseEnter: () => {
      store.getState().setPointerInside(true)
      if (running.current || store.getState().transitionPhase !== "idle") cancel()
      requestRestore()
    },
    onMouseLeave: (event) => {
      const state = store.getState()
      if (state.transitionPhase !== "idle" || state.isPointerActive) return
      const to = event.relatedTarget
      if (to instanceof Node && event.currentTarget.contains(to)) return
      state.setPointerInside(false)
    },
  }

  function pressed(button: number) {
    if (button !== 0) return
    store.getState().setPointerActive(true)
    store.getState().setPointerInside(true)
  }

  function inside() {
    store.getState().setPointerInside(true)
    store.getState().setPointerActive(false)
  }

  return {
    animation,
    completeAnimation,
    showsOnlyDockHandle: showsOnlyDockHandle(snapshot, dockingEnabled),
    dockSide: dockSide(snapshot, dockingEnabled),
    requestRestore,
    rootHandlers,
  }
}

// While docking is on, the window's focus follows the shell's notifications; the one-off
// question counts only when no notification came first.
function useWindowFocus(dockingEnabled: boolean) {
  const store = useEasyModeUiStoreApi()
  useEffect(() => {
    if (!dockingEnabled || !isInShell()) return
    let active = true
    let notified = false
    let unlisten: (() => void) | undefined
    onWindowFocusChanged((focused) => {
      notified = true
      if (active) store.getState().setFocused(focused)
    }).then(
      (stop) => {
        if (active) unlisten = stop
        else stop()
      },
      (error: unknown) => console.error("Failed to listen for Easy mode focus changes.", error),
    )
    isWindowFocused().then(
      (focused) => {
        if (active && !notified) store.getState().setFocused(focused)
      },
      (error: unknown) => console.error("Failed to read Easy mode focus state.", error),
    )
    return () => {
      active = false
      unlisten?.()
    }
  }, [dockingEnabled, store])
}

// How often the page checks that the pointer it counts as inside is still over it.
export const pointerLeaveCheckMs = 500

// The page hears no mouseleave when the element under the pointer was removed before the
// pointer left (the editor's Cancel button), though the style sheet's hover state follows the
// pointer. So while the pointer counts as inside, at rest and unpressed, a page no longer
// hovered counts it as gone.
function usePointerLeaveCheck(isPointerInside: boolean) {
  const store = useEasyModeUiStoreApi()
  useEffect(() => {
    if (!isPointerInside) return
    const check = () => {
      const state = store.getState()
      if (state.transitionPhase !== "idle" || state.isPointerActive) return
      if (!document.documentElement.matches(":hover")) state.setPointerInside(false)
    }
    const timer = setInterval(check, pointerLeaveCheckMs)
    return () => clearInterval(timer)
  }, [isPointerInside, store])
}

// While the primary button is held, any release anywhere (or a move with no button) ends it.
function usePointerRelease(isPointerActive: boolean) {
  const store = useEasyModeUiStoreApi()
  useEffect(() => {
    if (!isPointerActive) return
    const release = () => store.getState().setPointerActive(false)
    const moved = (event: globalThis.MouseEvent) => {
      if (event.buttons === 0) release()
    }
    const ends = ["mouseup", "pointerup", "pointercancel"] as const
    window.addEventListener("mousemove", moved)
    window.addEventListener("pointermove", moved)
    for (const type of ends) window.addEventListener(type, release)
    return () => {
      window.removeEventListener("mousemove", moved)
      window.removeEventListener("pointermove", moved)
      for (const type of ends) window.removeEventListener(type, release)
    }
  }, [isPointerActive, store])
}
