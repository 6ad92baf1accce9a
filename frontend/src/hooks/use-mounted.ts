// Whether the component's first commit is behind it: false in its first render, true from the
// render that its mount asks for.
import { useEffect, useState } from "react"

export function useMounted(): boolean {
  const [mounted, setMounted] = useState(false)
  // The second render is the point: what waits for it stays out of the first commit.
  // eslint-disable-next-line react-hooks/set-state-in-effect
  useEffect(() => setMounted(true), [])
  return mounted
}
