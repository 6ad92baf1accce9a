// Shared set-up of the page tests: the text resources as the page starts them, a window-width
// query that jsdom lacks (wide by default), and a clean document after each test.
import { cleanup } from "@testing-library/react"
import { afterEach } from "vitest"
import { initTextResources } from "@/i18n/text-resources"
import { setMatchingMediaQueries } from "@/test/media-queries"

;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

// jsdom has no PointerEvent; Base UI's checkbox makes one to click its hidden input, and the
// easy-mode drag tells pointers apart by their id.
if (typeof window.PointerEvent === "undefined") {
  class PointerEvent extends MouseEvent {
    readonly pointerType: string
    readonly pointerId: number
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init)
      this.pointerType = init.pointerType ?? "mouse"
      this.pointerId = init.pointerId ?? 1
    }
  }
  window.PointerEvent = PointerEvent as typeof window.PointerEvent
}

setMatchingMediaQueries([])
await initTextResources()

afterEach(() => {
  cleanup()
  setMatchingMediaQueries([])
  document.documentElement.removeAttribute("data-palvo-view")
})
