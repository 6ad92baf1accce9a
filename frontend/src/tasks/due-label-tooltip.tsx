// One tooltip for all the due labels of a task table. The labels are plain <time> elements
// carrying their full text as their accessible name; the table's viewport passes the hover and
// focus events on here, and the one tooltip shows beside the label the mouse is over, or else
// the one focused from the keyboard. A tooltip of each row's own would give every row a popup's
// state and listeners as soon as it is shown, which is most of a row's cost while scrolling.
import { useState, type FocusEvent, type PointerEvent } from "react"
import { Tooltip, TooltipContent } from "@/components/ui/tooltip"

export const dueLabelSlot = "task-due-label"

function dueLabelOf(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? target.closest<HTMLElement>(`[data-slot=${dueLabelSlot}]`) : null
}

// A focus from the keyboard: a click focuses the label too, but hovering shows it then.
function isFocusVisible(element: HTMLElement): boolean {
  try {
    return element.matches(":focus-visible")
  } catch {
    return true
  }
}

export function useDueLabelTooltip() {
  const [hovered, setHovered] = useState<HTMLElement | null>(null)
  const [focused, setFocused] = useState<HTMLElement | null>(null)
  // The last label shown stays the anchor while the tooltip fades out.
  const [shown, setShown] = useState<HTMLElement | null>(null)
  // A row scrolled out of the rendered ones takes its label out of the document.
  const active = [hovered, focused].find((element) => element?.isConnected) ?? null
  if (active !== null && active !== shown) setShown(active)

  const close = () => {
    setHovered(null)
    setFocused(null)
  }

  const viewportProps = {
    onPointerOver: (event: PointerEvent) => {
      const label = dueLabelOf(event.target)
      if (label !== null && event.pointerType === "mouse") setHovered(label)
    },
    onPointerOut: (event: PointerEvent) => {
      const label = dueLabelOf(event.target)
      if (label !== null && !label.contains(event.relatedTarget as Node | null)) setHovered(null)
    },
    // A click on the label closes it until the mouse comes back.
    onPointerDown: (event: PointerEvent) => {
      if (dueLabelOf(event.target) !== null) close()
    },
    onFocus: (event: FocusEvent) => {
      const label = dueLabelOf(event.target)
      if (label !== null && isFocusVisible(label)) setFocused(label)
    },
    onBlur: (event: FocusEvent) => {
      if (dueLabelOf(event.target) !== null) setFocused(null)
    },
  }

  // Mounted from the first time it is shown on.
  const tooltip = shown !== null && (
    <Tooltip
      open={active !== null}
      onOpenChange={(open) => {
        if (!open) close()
      }}
    >
      <TooltipContent anchor={shown}>{shown?.getAttribute("aria-label")}</TooltipContent>
    </Tooltip>
  )
  return { viewportProps, tooltip }
}
