// The settings half of the app store. For now it holds the built-in defaults, and
// applySettings only stores a value and switches the interface language; loading, saving and
// the theme are added with the settings view.
import type { StateCreator } from "zustand"
import type { Settings } from "@/bindings"
import { setInterfaceLanguage } from "@/i18n/text-resources"
import type { AppState } from "@/store/app-store"

export const defaultSettings: Settings = {
  locale: "en",
  theme: "system",
  projectOrder: [],
  easyModeOpacity: 100,
  easyModeMonitorRecency: [],
  easyModeMonitorSettlements: {},
  easyModeVisibilityMode: "desktop-attached",
}

export type SettingsSlice = {
  settings: Settings
  // Stores the value exactly as received, then applies it; rejects only when the language
  // switch fails.
  applySettings: (settings: Settings) => Promise<void>
}

export const createSettingsSlice: StateCreator<AppState, [], [], SettingsSlice> = (set) => ({
  settings: defaultSettings,
  applySettings: async (settings) => {
    set({ settings })
    await setInterfaceLanguage(settings.locale)
  },
})
