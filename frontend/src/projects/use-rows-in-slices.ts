// How many of a list's rows to render now: the first slice at once, then one more slice after
// each frame until all are in. A row with its menus and tooltip takes milliseconds to mount,
// so a long list mounted in one go holds the whole page (and its first task rows) for seconds;
// in slices the page paints first and stays responsive while the rest arrive. The count only
// grows, so a list that changes keeps its rows mounted.
import { useEffect, useState } from "react"

export const rowSlice = 40

export function useRowsInSlices(total: number): number {
  const [count, setCount] = useState(rowSlice)
  useEffect(() => {
    if (count >= total) return
    const frame = requestAnimationFrame(() => setCount((shown) => shown + rowSlice))
    return () => cancelAnimationFrame(frame)
  }, [count, total])
  return Math.min(count, total)
}
