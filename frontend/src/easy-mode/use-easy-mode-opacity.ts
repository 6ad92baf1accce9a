// The easy-mode window's resting opacity, as the value of --palvo-easy-mode-opacity: fully
// opaque while the pointer is over the page or pressed in it, else the stored opacity (rounded,
// clamped to 20..100) as a fraction. The style sheet also lifts it to 1 while the card is
// hovered, pressed or focused, and fades every change.
import { useEasyModeUiStore } from "@/easy-mode/easy-mode-ui-store"
import { useAppStore } from "@/store/app-store"
import { normalizeEasyModeOpacity } from "@/store/settings-defaults"

export function easyModeOpacityValue(storedOpacity: number, isPointerActive: boolean, isPointerInside: boolean): string {
  return isPointerActive || isPointerInside ? "1" : String(normalizeEasyModeOpacity(storedOpacity) / 100)
}

export function useEasyModeOpacity(): string {
  const stored = useAppStore((s) => s.settings.easyModeOpacity)
  const isPointerActive = useEasyModeUiStore((s) => s.isPointerActive)
  const isPointerInside = useEasyModeUiStore((s) => s.isPointerInside)
  return easyModeOpacityValue(stored, isPointerActive, isPointerInside)
}
