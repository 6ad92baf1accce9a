// The header's stick-to-top toggle for the Easy mode window. Its command has no back-end body
// yet, so it is shown disabled and unpressed; the Easy mode work connects it.
import { PictureInPicture2Icon } from "lucide-react"
import { useTranslation } from "react-i18next"
import { Toggle } from "@/components/ui/toggle"
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip"

export function StickToTopToggle() {
  const { t } = useTranslation("easyMode")
  return (
    <Tooltip>
      <TooltipTrigger
        render={
          <Toggle variant="outline" size="sm" className="size-8" aria-label={t("pinButton")} pressed={false} disabled />
        }
      >
        <PictureInPicture2Icon />
      </TooltipTrigger>
      <TooltipContent side="bottom">{t("pinButton")}</TooltipContent>
    </Tooltip>
  )
}
