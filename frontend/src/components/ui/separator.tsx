// Separator: a horizontal or vertical rule that assistive technology can see or skip.
import { Separator as SeparatorPrimitive } from "@base-ui/react/separator"
import { cn, type WithClassName } from "@/lib/cn"

export function Separator({ className, orientation = "horizontal", ...props }: WithClassName<SeparatorPrimitive.Props>) {
  return (
    <SeparatorPrimitive
      data-slot="separator"
      orientation={orientation}
      className={cn(
        "shrink-0 bg-border data-[orientation=horizontal]:h-px data-[orientation=horizontal]:w-full data-[orientation=vertical]:h-full data-[orientation=vertical]:w-px",
        className,
      )}
      {...props}
    />
  )
}
