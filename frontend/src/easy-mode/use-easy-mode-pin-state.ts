// Whether the easy-mode page counts as pinned (stuck to the top): what the last snapshot says
// is in force; before the first snapshot, the stored mode. The page never works the effective
// mode out itself, so after a failed desktop attachment it follows the snapshot.
import { useEasyModeUiStore } from "@/easy-mode/easy-mode-ui-store"
import { useAppStore } from "@/store/app-store"

export function useEasyModePinState(): boolean {
  const effective = useEasyModeUiStore((s) => s.controllerSnapshot?.effectiveVisibilityMode ?? null)
  const stored = useAppStore((s) => s.settings.easyModeVisibilityMode)
  return (effective ?? stored) === "stuck-to-top"
}
