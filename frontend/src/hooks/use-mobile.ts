// Whether the window is narrower than 768 px, where the sidebar becomes a sheet.
import { useSyncExternalStore } from "react"
import { narrowWindowQuery as narrowQuery } from "@/lib/breakpoints"

// Resizes are watched too: a web view that was never shown may first report its size
// without a change event of the query.
function subscribe(onChange: () => void): () => void {
  const query = window.matchMedia(narrowQuery)
  query.addEventListener("change", onChange)
  window.addEventListener("resize", onChange)
  return () => {
    query.removeEventListener("change", onChange)
    window.removeEventListener("resize", onChange)
  }
}

export function useIsMobile(): boolean {
  return useSyncExternalStore(
    subscribe,
    () => window.matchMedia(narrowQuery).matches,
    () => false,
  )
}
