// A non-modal popup without a trigger (the easy-mode editor) leaves the headless kit's outside
// focus guards nowhere to send the focus when Tab leaves the popup and no control follows it
// (or Shift+Tab and none precedes it): the focus would rest on an invisible 1×1 guard. While
// enabled, it goes round instead, to the page's first control (its last one going backwards),
// as Tab does at the end of a page.
import { useEffect } from "react"

const outsideGuardSelector = "[data-base-ui-focus-guard][data-type=outside]"
const candidateSelector = "a[href], button, input, select, textarea, [tabindex]"

// The page's Tab stops in document order, without the kit's guards.
function pageTabStops(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(candidateSelector)].filter(
    (element) =>
      element.tabIndex >= 0 &&
      !element.matches(":disabled, [data-base-ui-focus-guard]") &&
      element.closest("[inert]") === null &&
      element.checkVisibility(),
  )
}

export function useFocusGuardWrap(enabled: boolean): void {
  useEffect(() => {
    if (!enabled) return
    let backwards = false
    const noteDirection = (event: KeyboardEvent) => {
      if (event.key === "Tab") backwards = event.shiftKey
    }
    // Runs after the guard's own focus handler, which moves the focus on when it can.
    const wrap = (event: FocusEvent) => {
      const guard = event.target
      if (!(guard instanceof HTMLElement) || guard !== document.activeElement || !guard.matches(outsideGuardSelector)) return
      const stops = pageTabStops(document.body)
      ;(backwards ? stops.at(-1) : stops[0])?.focus()
    }
    document.addEventListener("keydown", noteDirection, true)
    document.addEventListener("focusin", wrap)
    return () => {
      document.removeEventListener("keydown", noteDirection, true)
      document.removeEventListener("focusin", wrap)
    }
  }, [enabled])
}
