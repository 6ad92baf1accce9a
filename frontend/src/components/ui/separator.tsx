// Separator: a horizontal or vertical rule that assistive technology can see or skip.
import { Separator as SeparatorPrimitive } from "@base-ui/react/separator"
import { cn, type WithClassName } from "@/lib/cn"

export function Separator({ className, orientation = "horizontal", ...props }: WithClassName<SeparatorPrimitive.Props>) {
  return (
    <SeparatorPrimitive
      data-slot="separator"
      orientation={orientation}
      className={cn(
        // Plain size classes, chosen here, so that a caller's own width or height wins.
        orientation === "vertical" ? "h-full w-px" : "h-px w-full",
        "shrink-0 bg-border",
        className,
      )}
      {...props}
    />
  )
}
