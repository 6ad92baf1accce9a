// The settings half of the app store: the current settings, how they are loaded and applied
// (theme, then language), and the optimistic change: shown at once, confirmed by the back
// end's reply, or put back when the command fails.
import type { StateCreator } from "zustand"
import type { EasyModeVisibilityMode, Locale, Settings, SettingsUpdate, Theme } from "@/bindings"
import { showErrorToast } from "@/components/error-toast"
import { currentLanguage, setInterfaceLanguage, translatorFor } from "@/i18n/text-resources"
import { applyTheme } from "@/lib/theme"
import type { AppState } from "@/store/app-store"
import { fetchSettings, saveEasyModeOpacity, updateSettings } from "@/store/settings-commands"
import { defaultSettings, normalizeEasyModeOpacity } from "@/store/settings-defaults"

// Every key present and not null in the change replaces the current value; lists and the
// settlement map are copied, and the opacity goes through the opacity rule.
export function mergeSettings(current: Settings, change: SettingsUpdate): Settings {
  const pick = <K extends keyof Settings>(key: K): Settings[K] => {
    const value = change[key]
    return (value === undefined || value === null ? current[key] : value) as Settings[K]
  }
  return {
    locale: pick("locale"),
    theme: pick("theme"),
    projectOrder: [...pick("projectOrder")],
    easyModeOpacity: normalizeEasyModeOpacity(pick("easyModeOpacity")),
    easyModeMonitorRecency: [...pick("easyModeMonitorRecency")],
    easyModeMonitorSettlements: { ...pick("easyModeMonitorSettlements") },
    easyModeVisibilityMode: pick("easyModeVisibilityMode"),
  }
}

export type SettingsSlice = {
  settings: Settings
  // get_settings, then store and apply the reply; on failure an error toast and the built-in
  // defaults. Never rejects.
  loadSettings: () => Promise<void>
  // Stores the value exactly as received, then applies it; rejects only when the language
  // switch fails.
  applySettings: (settings: Settings) => Promise<void>
  // The changes below reject when the back end refuses them, after putting the old settings back.
  setLocale: (locale: Locale) => Promise<void>
  setTheme: (theme: Theme) => Promise<void>
  setEasyModeOpacity: (opacity: number) => Promise<void>
  // Only a local update: the back end reports the mode itself.
  setEasyModeVisibilityMode: (mode: EasyModeVisibilityMode) => void
}

export const createSettingsSlice: StateCreator<AppState, [], [], SettingsSlice> = (set, get) => {
  const applySettings = async (settings: Settings) => {
    set({ settings })
    applyTheme(settings.theme)
    await setInterfaceLanguage(settings.locale)
  }

  const changeSettings = async (change: SettingsUpdate, send: () => Promise<Settings>) => {
    const old = get().settings
    try {
      await applySettings(mergeSettings(old, change))
      await applySettings(await send())
    } catch (error) {
      await applySettings(old)
      throw error
    }
  }

  return {
    settings: defaultSettings,
    applySettings,
    loadSettings: async () => {
      const fallback = translatorFor(currentLanguage(), "settings")("loadError")
      let settings: Settings
      try {
        settings = await fetchSettings()
      } catch (error) {
        showErrorToast(error, fallback)
        settings = defaultSettings
      }
      try {
        await applySettings(settings)
      } catch (error) {
        console.error("Failed to apply the loaded settings", error)
      }
    },
    setLocale: (locale) => changeSettings({ locale }, () => updateSettings({ locale })),
    setTheme: (theme) => changeSettings({ theme }, () => updateSettings({ theme })),
    setEasyModeOpacity: (opacity) => {
      const easyModeOpacity = normalizeEasyModeOpacity(opacity)
      return changeSettings({ easyModeOpacity }, () => saveEasyModeOpacity(easyModeOpacity))
    },
    setEasyModeVisibilityMode: (mode) =>
      set({ settings: mergeSettings(get().settings, { easyModeVisibilityMode: mode }) }),
  }
}
