// Combobox: a text field that filters a list of options. With `multiple` the chosen options
// show as removable chips inside the field:
//   <Combobox multiple items={projects}>
//     <ComboboxChips>
//       <ComboboxValue>{(chosen) => chosen.map((p) => <ComboboxChip key={p.id}>{p.name}</ComboboxChip>)}</ComboboxValue>
//       <ComboboxChipsInput placeholder="…" />
//     </ComboboxChips>
//     <ComboboxContent><ComboboxEmpty>…</ComboboxEmpty><ComboboxList>{…}</ComboboxList></ComboboxContent>
//   </Combobox>
import { Combobox as ComboboxPrimitive } from "@base-ui/react/combobox"
import { CheckIcon, ChevronDownIcon, XIcon } from "lucide-react"
import { cn, type WithClassName } from "@/lib/cn"
import { inputClassName } from "@/components/ui/input"
import { useInterfaceLanguage } from "@/i18n/use-interface-language"

export const Combobox = ComboboxPrimitive.Root
export const ComboboxValue = ComboboxPrimitive.Value
export const ComboboxCollection = ComboboxPrimitive.Collection

export function ComboboxInput({
  className,
  showTrigger = true,
  ...props
}: WithClassName<ComboboxPrimitive.Input.Props> & { showTrigger?: boolean }) {
  return (
    <ComboboxPrimitive.InputGroup data-slot="combobox-input-group" className="relative w-full">
      <ComboboxPrimitive.Input
        data-slot="combobox-input"
        className={cn(inputClassName, showTrigger && "pr-8", className)}
        {...props}
      />
      {showTrigger && (
        <ComboboxPrimitive.Trigger
          data-slot="combobox-trigger"
          className="absolute top-1/2 right-2 flex size-5 -translate-y-1/2 items-center justify-center text-muted-foreground"
        >
          <ChevronDownIcon className="size-4" />
        </ComboboxPrimitive.Trigger>
      )}
    </ComboboxPrimitive.InputGroup>
  )
}

// The field that holds the chips and the input; the popup is placed against it.
export function ComboboxChips({
  className,
  children,
  ...props
}: WithClassName<ComboboxPrimitive.InputGroup.Props>) {
  return (
    <ComboboxPrimitive.InputGroup
      data-slot="combobox-chips"
      className={cn(
        "flex min-h-9 w-full cursor-text flex-wrap items-center gap-1 rounded-md border border-input bg-transparent px-2 py-1 text-sm shadow-xs transition-[color,box-shadow] focus-within:border-ring focus-within:ring-[3px] focus-within:ring-ring/50 has-aria-invalid:border-destructive dark:bg-input/30",
        className,
      )}
      {...props}
    >
      <ComboboxPrimitive.Chips className="flex w-full min-w-0 flex-wrap items-center gap-1">{children}</ComboboxPrimitive.Chips>
    </ComboboxPrimitive.InputGroup>
  )
}

// A chosen option; a long text is cut with an ellipsis inside the field, its remove button
// always shown. removeLabel names the button after the option ("Remove Errands").
export function ComboboxChip({
  className,
  children,
  removeLabel,
  ...props
}: WithClassName<ComboboxPrimitive.Chip.Props> & { removeLabel: string }) {
  return (
    <ComboboxPrimitive.Chip
      data-slot="combobox-chip"
      className={cn(
        "flex h-6 max-w-full min-w-0 items-center gap-1 rounded-sm bg-secondary pr-0.5 pl-2 text-xs font-medium text-secondary-foreground outline-none data-highlighted:bg-accent focus-within:ring-2 focus-within:ring-ring/50",
        className,
      )}
      {...props}
    >
      <span data-slot="combobox-chip-text" className="min-w-0 truncate">
        {children}
      </span>
      <ComboboxPrimitive.ChipRemove
        data-slot="combobox-chip-remove"
        aria-label={removeLabel}
        className="flex size-4 shrink-0 items-center justify-center rounded-xs opacity-60 hover:opacity-100"
      >
        <XIcon className="size-3" />
      </ComboboxPrimitive.ChipRemove>
    </ComboboxPrimitive.Chip>
  )
}

// The search input among the chips. Escape with the list closed would clear every chip; here
// it clears nothing and goes on to the layer around the field (the panel it is in closes).
// Chips go only through their own remove button, or Backspace in an empty search.
export function ComboboxChipsInput({ className, onKeyDown, ...props }: WithClassName<ComboboxPrimitive.Input.Props>) {
  return (
    <ComboboxPrimitive.Input
      data-slot="combobox-chips-input"
      className={cn("h-7 min-w-16 flex-1 bg-transparent outline-none placeholder:text-muted-foreground", className)}
      onKeyDown={(event) => {
        onKeyDown?.(event)
        if (event.key === "Escape" && event.currentTarget.getAttribute("aria-expanded") !== "true") event.preventBaseUIHandler()
      }}
      {...props}
    />
  )
}

type ComboboxContentProps = WithClassName<ComboboxPrimitive.Popup.Props> &
  Pick<ComboboxPrimitive.Positioner.Props, "side" | "sideOffset" | "align" | "alignOffset" | "anchor">

export function ComboboxContent({
  className,
  side = "bottom",
  sideOffset = 4,
  align = "start",
  alignOffset = 0,
  anchor,
  ...props
}: ComboboxContentProps) {
  const lang = useInterfaceLanguage()
  return (
    <ComboboxPrimitive.Portal lang={lang}>
      <ComboboxPrimitive.Positioner
        className="isolate z-50 outline-none"
        side={side}
        sideOffset={sideOffset}
        align={align}
        alignOffset={alignOffset}
        anchor={anchor}
      >
        <ComboboxPrimitive.Popup
          data-slot="combobox-content"
          className={cn(
            "max-h-[min(var(--available-height),20rem)] w-(--anchor-width) max-w-(--available-width) origin-(--transform-origin) overflow-y-auto overscroll-contain rounded-md border bg-popover p-1 text-popover-foreground shadow-md transition-[opacity,scale] data-ending-style:scale-95 data-ending-style:opacity-0 data-starting-style:scale-95 data-starting-style:opacity-0",
            className,
          )}
          {...props}
        />
      </ComboboxPrimitive.Positioner>
    </ComboboxPrimitive.Portal>
  )
}

export function ComboboxList({ className, ...props }: WithClassName<ComboboxPrimitive.List.Props>) {
  return <ComboboxPrimitive.List data-slot="combobox-list" className={cn("outline-none", className)} {...props} />
}

export function ComboboxItem({ className, children, ...props }: WithClassName<ComboboxPrimitive.Item.Props>) {
  return (
    <ComboboxPrimitive.Item
      data-slot="combobox-item"
      className={cn(
        "relative flex w-full cursor-default items-center gap-2 rounded-sm py-1.5 pr-8 pl-2 text-sm outline-hidden select-none data-disabled:pointer-events-none data-disabled:opacity-50 data-highlighted:bg-accent data-highlighted:text-accent-foreground",
        className,
      )}
      {...props}
    >
      {children}
      <ComboboxPrimitive.ItemIndicator className="absolute right-2 flex size-3.5 items-center justify-center">
        <CheckIcon className="size-4" />
      </ComboboxPrimitive.ItemIndicator>
    </ComboboxPrimitive.Item>
  )
}

export function ComboboxEmpty({ className, ...props }: WithClassName<ComboboxPrimitive.Empty.Props>) {
  return (
    <ComboboxPrimitive.Empty
      data-slot="combobox-empty"
      className={cn("py-2 text-center text-sm text-muted-foreground empty:hidden", className)}
      {...props}
    />
  )
}

export function ComboboxGroup(props: ComboboxPrimitive.Group.Props) {
  return <ComboboxPrimitive.Group data-slot="combobox-group" {...props} />
}

export function ComboboxLabel({ className, ...props }: WithClassName<ComboboxPrimitive.GroupLabel.Props>) {
  return (
    <ComboboxPrimitive.GroupLabel
      data-slot="combobox-label"
      className={cn("px-2 py-1.5 text-xs text-muted-foreground", className)}
      {...props}
    />
  )
}
