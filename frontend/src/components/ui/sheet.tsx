// Sheet: a dialog that slides in from one side of the window.
import { Dialog as SheetPrimitive } from "@base-ui/react/dialog"
import { cva, type VariantProps } from "class-variance-authority"
import { XIcon } from "lucide-react"
import { useLayoutEffect, type ComponentProps } from "react"
import { cn, type WithClassName } from "@/lib/cn"
import { useInterfaceLanguage } from "@/i18n/use-interface-language"

export function Sheet(props: SheetPrimitive.Root.Props) {
  return <SheetPrimitive.Root data-slot="sheet" {...props} />
}

export function SheetTrigger(props: SheetPrimitive.Trigger.Props) {
  return <SheetPrimitive.Trigger data-slot="sheet-trigger" {...props} />
}

export function SheetClose(props: SheetPrimitive.Close.Props) {
  return <SheetPrimitive.Close data-slot="sheet-close" {...props} />
}

const sheetVariants = cva(
  "fixed z-50 flex flex-col gap-4 bg-background shadow-lg transition-transform duration-200 ease-in-out",
  {
    variants: {
      side: {
        left: "inset-y-0 left-0 h-full w-3/4 border-r data-ending-style:-translate-x-full data-starting-style:-translate-x-full sm:max-w-sm",
        right: "inset-y-0 right-0 h-full w-3/4 border-l data-ending-style:translate-x-full data-starting-style:translate-x-full sm:max-w-sm",
        top: "inset-x-0 top-0 h-auto border-b data-ending-style:-translate-y-full data-starting-style:-translate-y-full",
        bottom: "inset-x-0 bottom-0 h-auto border-t data-ending-style:translate-y-full data-starting-style:translate-y-full",
      },
    },
    defaultVariants: { side: "right" },
  },
)

// Without an overlay the sheet leaves the page behind it usable (a non-modal sheet);
// portalContainer places it inside another element than the document body.
type SheetContentProps = WithClassName<SheetPrimitive.Popup.Props> &
  VariantProps<typeof sheetVariants> & {
    showCloseButton?: boolean
    showOverlay?: boolean
    onOverlayPointerDown?: (event: PointerEvent) => void
    portalContainer?: SheetPrimitive.Portal.Props["container"]
  }

export function SheetContent({
  className,
  children,
  side,
  showCloseButton = true,
  showOverlay = true,
  onOverlayPointerDown,
  portalContainer,
  ...props
}: SheetContentProps) {
  const lang = useInterfaceLanguage()
  return (
    <SheetPrimitive.Portal container={portalContainer} lang={lang}>
      {showOverlay && <ModalMark />}
      {showOverlay && (
        <SheetPrimitive.Backdrop
          data-slot="sheet-overlay"
          // Once closed, while it fades out, a press goes through to the page beneath.
          onPointerDown={(event) => onOverlayPointerDown?.(event.nativeEvent)}
          className="fixed inset-0 z-50 bg-black/50 transition-opacity duration-200 data-closed:pointer-events-none data-ending-style:opacity-0 data-starting-style:opacity-0"
        />
      )}
      <SheetPrimitive.Popup data-slot="sheet-content" className={cn(sheetVariants({ side }), className)} {...props}>
        {children}
        {showCloseButton && (
          <SheetPrimitive.Close className="absolute top-4 right-4 rounded-xs opacity-70 transition-opacity hover:opacity-100 focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none [&_svg]:size-4">
            <XIcon />
            <span className="sr-only">Close</span>
          </SheetPrimitive.Close>
        )}
      </SheetPrimitive.Popup>
    </SheetPrimitive.Portal>
  )
}

// Marks the document while a modal sheet is shown (index.css hides the page's scrollbars then).
function ModalMark() {
  useLayoutEffect(() => {
    const root = document.documentElement
    const shown = () => Number(root.dataset.modalSheet ?? 0)
    root.dataset.modalSheet = String(shown() + 1)
    return () => {
      const left = shown() - 1
      if (left > 0) root.dataset.modalSheet = String(left)
      else delete root.dataset.modalSheet
    }
  }, [])
  return null
}

export function SheetHeader({ className, ...props }: ComponentProps<"div">) {
  return <div data-slot="sheet-header" className={cn("flex flex-col gap-1.5 p-4", className)} {...props} />
}

export function SheetFooter({ className, ...props }: ComponentProps<"div">) {
  return <div data-slot="sheet-footer" className={cn("mt-auto flex flex-col gap-2 p-4", className)} {...props} />
}

export function SheetTitle({ className, ...props }: WithClassName<SheetPrimitive.Title.Props>) {
  return <SheetPrimitive.Title data-slot="sheet-title" className={cn("font-semibold text-foreground", className)} {...props} />
}

export function SheetDescription({ className, ...props }: WithClassName<SheetPrimitive.Description.Props>) {
  return (
    <SheetPrimitive.Description
      data-slot="sheet-description"
      className={cn("text-sm text-muted-foreground", className)}
      {...props}
    />
  )
}
