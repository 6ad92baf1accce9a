// The built-in settings and the bounds of the easy-mode opacity, as the back end has them: they
// live in settings-defaults.json, which a back-end test compares with its own.
import type { Settings } from "@/bindings"
import defaults from "@/store/settings-defaults.json"

export const defaultSettings = defaults.settings as Settings

export const minEasyModeOpacity = defaults.easyModeOpacity.min
export const maxEasyModeOpacity = defaults.easyModeOpacity.max

// Rounded to the nearest whole number (halves upward), then clamped to the bounds.
export function normalizeEasyModeOpacity(value: number): number {
  return Math.min(maxEasyModeOpacity, Math.max(minEasyModeOpacity, Math.floor(value + 0.5)))
}
