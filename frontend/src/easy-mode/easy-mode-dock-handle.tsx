// The thin tab a folded easy-mode window shows at its edge. Focusing it, pressing it, or the
// pointer entering or moving over it unfolds the window.
import { useTranslation } from "react-i18next"
import type { EasyModeEdge } from "@/bindings"
import { dockColor, dockHandleSize, dockOpacity } from "@/easy-mode/easy-mode-docking"
import { useEasyModeUiStoreApi } from "@/easy-mode/easy-mode-ui-store"

type EasyModeDockHandleProps = { side: EasyModeEdge; onRestore: () => void }

export function EasyModeDockHandle({ side, onRestore }: EasyModeDockHandleProps) {
  const { t } = useTranslation("easyMode")
  const store = useEasyModeUiStoreApi()
  const { width, height } = dockHandleSize(side)
  const pointed = () => {
    store.getState().setPointerInside(true)
    onRestore()
  }
  return (
    <button
      type="button"
      data-easy-mode-dock-handle=""
      data-easy-mode-dock-side={side}
      aria-label={t("dockHandle")}
      className="block shrink-0 rounded-none border-0 p-0 shadow-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
      style={{ width, height, backgroundColor: dockColor, opacity: dockOpacity }}
      onFocus={onRestore}
      onPointerDown={pointed}
      onPointerEnter={pointed}
      onPointerMove={pointed}
    />
  )
}
