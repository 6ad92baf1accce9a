// Toggle group: toggles joined into one bar; with the default single choice one value at most
// is pressed. Items take the group's variant and size, each as wide as its own label.
import { ToggleGroup as ToggleGroupPrimitive } from "@base-ui/react/toggle-group"
import type { VariantProps } from "class-variance-authority"
import { createContext, useContext } from "react"
import { Toggle, toggleVariants, type ToggleProps } from "@/components/ui/toggle"
import { cn, type WithClassName } from "@/lib/cn"

type ToggleGroupStyle = VariantProps<typeof toggleVariants>

const ToggleGroupStyleContext = createContext<ToggleGroupStyle>({})

type ToggleGroupProps = WithClassName<ToggleGroupPrimitive.Props<string>> & ToggleGroupStyle

export function ToggleGroup({ className, variant, size, children, ...props }: ToggleGroupProps) {
  return (
    <ToggleGroupPrimitive
      data-slot="toggle-group"
      data-variant={variant}
      className={cn("flex w-fit items-center rounded-md data-[variant=outline]:shadow-xs", className)}
      {...props}
    >
      <ToggleGroupStyleContext.Provider value={{ variant, size }}>{children}</ToggleGroupStyleContext.Provider>
    </ToggleGroupPrimitive>
  )
}

export function ToggleGroupItem({ className, variant, size, ...props }: ToggleProps) {
  const group = useContext(ToggleGroupStyleContext)
  return (
    <Toggle
      data-slot="toggle-group-item"
      variant={variant ?? group.variant}
      size={size ?? group.size}
      className={cn(
        "flex-none rounded-none shadow-none first:rounded-l-md last:rounded-r-md focus:z-10 focus-visible:z-10 data-[variant=outline]:border-l-0 data-[variant=outline]:first:border-l",
        className,
      )}
      data-variant={variant ?? group.variant}
      {...props}
    />
  )
}
