// Subscribes the calling component to one back-end event while it is mounted, inside the
// shell only. The subscription always calls the handler of the latest render, so a new
// handler never renews it; only a new event name does.
import { useEffect, useLayoutEffect, useRef } from "react"
import { isInShell, listen, type ShellEvent, type Unlisten } from "@/shell/page-api"

export function useBackendEvent<T = unknown>(event: string, handler: (event: ShellEvent<T>) => void): void {
  const latestHandler = useRef(handler)
  useLayoutEffect(() => {
    latestHandler.current = handler
  })

  useEffect(() => {
    if (!isInShell()) return
    let subscribed = true
    let unlisten: Unlisten | undefined
    listen<T>(event, (record) => latestHandler.current(record)).then(
      (stop) => {
        // The component went (or the name changed) before the shell confirmed: stop at once.
        if (subscribed) unlisten = stop
        else stop()
      },
      (error: unknown) => console.error(`Failed to listen for the "${event}" event`, error),
    )
    return () => {
      subscribed = false
      unlisten?.()
    }
  }, [event])
}
