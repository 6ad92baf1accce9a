// Controller snapshots for the easy-mode page tests: the window stuck to the top of other
// windows against the right edge of its monitor, expanded or folded.
import type { EasyModeControllerSnapshot } from "@/bindings"

export const dockedSnapshot: EasyModeControllerSnapshot = {
  activeMonitorKey: "FAKE-1",
  clippedEdge: "right",
  configuredVisibilityMode: "stuck-to-top",
  effectiveVisibilityMode: "stuck-to-top",
  isDesktopAttachmentFallback: false,
  lastError: null,
  sizeState: "expanded",
}

export const foldedSnapshot: EasyModeControllerSnapshot = { ...dockedSnapshot, sizeState: "collapsed" }
