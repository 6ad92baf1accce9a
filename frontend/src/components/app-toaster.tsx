// The toast host of a page. Toasts take the app's theme tokens; the toast component's own
// light/dark setting follows the system and only affects what the tokens do not cover.
// Their font is the page's. Duration, stacking, width, offsets and gap keep the component's defaults.
import { CircleCheckIcon, InfoIcon, Loader2Icon, OctagonXIcon, TriangleAlertIcon } from "lucide-react"
import type { CSSProperties } from "react"
import { Toaster, type ToasterProps } from "sonner"

const tokenStyle = {
  // The toast component sets the system font stack of its own; toasts read as the page does.
  fontFamily: '"Inter Variable", sans-serif',
  "--normal-bg": "var(--popover)",
  "--normal-text": "var(--popover-foreground)",
  "--normal-border": "var(--border)",
  "--border-radius": "var(--radius)",
} as CSSProperties

export function AppToaster({ position = "bottom-right" }: { position?: ToasterProps["position"] }) {
  return (
    <Toaster
      theme="system"
      position={position}
      className="toaster group"
      style={tokenStyle}
      icons={{
        success: <CircleCheckIcon className="size-4" />,
        info: <InfoIcon className="size-4" />,
        warning: <TriangleAlertIcon className="size-4" />,
        error: <OctagonXIcon className="size-4" />,
        loading: <Loader2Icon className="size-4 animate-spin" />,
      }}
    />
  )
}
