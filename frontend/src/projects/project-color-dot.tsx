// A project's 10 px colour dot. The colour is data: it reaches the page only through the
// backgroundColor style property, where CSS drops any text that is not a colour, and the
// muted text colour shows beneath for a missing or dropped one.
import { cn } from "@/lib/cn"

export function ProjectColorDot({ color, className }: { color: string | null; className?: string }) {
  return (
    <span
      aria-hidden
      data-project-color-dot=""
      className={cn("size-2.5 shrink-0 rounded-full bg-muted-foreground", className)}
      style={color === null ? undefined : { backgroundColor: color }}
    />
  )
}
