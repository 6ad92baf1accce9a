// Whether the window is narrower than 768 px, where the sidebar becomes a sheet.
import { useSyncExternalStore } from "react"

const narrowQuery = "(max-width: 767px)"

function subscribe(onChange: () => void): () => void {
  const query = window.matchMedia(narrowQuery)
  query.addEventListener("change", onChange)
  return () => query.removeEventListener("change", onChange)
}

export function useIsMobile(): boolean {
  return useSyncExternalStore(
    subscribe,
    () => window.matchMedia(narrowQuery).matches,
    () => false,
  )
}
