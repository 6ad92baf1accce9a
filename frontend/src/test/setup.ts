// Shared set-up of the page tests: the text resources as the page starts them, a window-width
// query that jsdom lacks (wide by default), the fake shell and the recorded toasts, and a clean
// document after each test.
import { cleanup, configure } from "@testing-library/react"
import { toast } from "sonner"
import { afterEach, beforeEach, vi } from "vitest"
import { initTextResources } from "@/i18n/text-resources"
import { forgetReducedMotionReading } from "@/lib/reduced-motion"
import { resetFakeShell } from "@/test/fake-shell"
import { setMatchingMediaQueries } from "@/test/media-queries"
import { outcomeTimeout } from "@/test/wait"

// Every page test talks to the fake shell, and its error toasts are recorded, not shown; a test
// answers commands through the fake shell and reads vi.mocked(toast.error). A test that needs
// the real module says vi.unmock (or mocks it its own way) itself.
vi.mock("@/shell/page-api", async () => (await import("@/test/fake-shell")).fakePageApi)
vi.mock("sonner", async (importOriginal) => ({
  ...(await importOriginal<typeof import("sonner")>()),
  toast: { error: vi.fn() },
}))

;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

// findBy* and waitFor fail only on a hang, not on a loaded machine's slow second.
configure({ asyncUtilTimeout: outcomeTimeout })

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

// Reset before each test rather than after it: what a test's unmount starts (a drag's settle,
// say) reaches the fake shell a few steps later and must not count for the next test.
beforeEach(() => {
  resetFakeShell()
  vi.mocked(toast.error).mockClear()
})

afterEach(() => {
  cleanup()
  setMatchingMediaQueries([])
  forgetReducedMotionReading()
  document.documentElement.removeAttribute("data-palvo-view")
})
