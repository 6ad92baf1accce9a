// Whether the component's first commit is behind it: false in its first render, true from the
// render that its mount asks for. That render is urgent, or a transition: after a click, an
// urgent one still comes before the frame the click paints, a transition only after it.
import { startTransition, useEffect, useState } from "react"

export type MountedRender = "urgent" | "transition"

export function useMounted(render: MountedRender = "urgent"): boolean {
  const [mounted, setMounted] = useState(false)
  // The second render is the point: what waits for it stays out of the first commit.
  useEffect(() => {
    if (render === "transition") startTransition(() => setMounted(true))
    // eslint-disable-next-line react-hooks/set-state-in-effect
    else setMounted(true)
  }, [render])
  return mounted
}
