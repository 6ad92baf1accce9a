// The stick-to-top toggle: an outline toggle with a picture-in-picture icon, drawn in the
// accent colour while pressed, named and explained by "Stick Easy mode to top". The main
// header's StickToTopToggle shows the stored mode, asks for the mode its new pressed state
// names and stays disabled until the back end has answered; the easy-mode card has its own pin.
import { PictureInPicture2Icon } from "lucide-react"
import { useTranslation } from "react-i18next"
import { appIconAccentColor } from "@/components/app-icon"
import { Toggle } from "@/components/ui/toggle"
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip"
import { useStickToTop } from "@/easy-mode/use-stick-to-top"
import { cn } from "@/lib/cn"

type PinToggleProps = {
  pressed: boolean
  onPressedChange: (pressed: boolean) => void
  disabled?: boolean
  className?: string
  iconClassName?: string
}

export function PinToggle({ pressed, onPressedChange, disabled, className, iconClassName }: PinToggleProps) {
  const { t } = useTranslation("easyMode")
  return (
    <Tooltip>
      <TooltipTrigger
        render={
          <Toggle
            variant="outline"
            className={cn("p-0", className)}
            aria-label={t("pinButton")}
            pressed={pressed}
            disabled={disabled}
            onPressedChange={onPressedChange}
          />
        }
      >
        <PictureInPicture2Icon
          className={iconClassName}
          style={{ color: pressed ? appIconAccentColor : "currentColor" }}
        />
      </TooltipTrigger>
      <TooltipContent side="bottom">{t("pinButton")}</TooltipContent>
    </Tooltip>
  )
}

export function StickToTopToggle() {
  const { t } = useTranslation("easyMode")
  const { isStuckToTop, isUpdatingVisibilityMode, toggle } = useStickToTop({ fallback: t("pinError") })
  return (
    <PinToggle
      className="size-8 min-w-8"
      pressed={isStuckToTop}
      disabled={isUpdatingVisibilityMode}
      onPressedChange={(pressed) => void toggle(pressed)}
    />
  )
}
