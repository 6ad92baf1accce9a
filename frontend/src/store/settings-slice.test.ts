import { toast } from "sonner"
import { afterEach, describe, expect, it } from "vitest"
import type { Settings } from "@/bindings"
import { currentLanguage, setInterfaceLanguage } from "@/i18n/text-resources"
import { useAppStore } from "@/store/app-store"
import { defaultSettings, normalizeEasyModeOpacity } from "@/store/settings-defaults"
import { mergeSettings } from "@/store/settings-slice"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { waitUntil } from "@/test/wait"

const stored: Settings = {
  locale: "fr",
  theme: "dark",
  projectOrder: [3, 1],
  easyModeOpacity: 85,
  easyModeMonitorRecency: ["m1"],
  easyModeMonitorSettlements: {},
  easyModeVisibilityMode: "stuck-to-top",
}

afterEach(async () => {
  useAppStore.setState(useAppStore.getInitialState(), true)
  document.documentElement.classList.remove("light", "dark")
  await setInterfaceLanguage("en")
})

function rootScheme(): string[] {
  return ["light", "dark"].filter((name) => document.documentElement.classList.contains(name))
}

describe("the opacity rule", () => {
  it.each([
    [87, 87],
    [34.5, 35],
    [34.49, 34],
    [-3, 20],
    [19.5, 20],
    [100.4, 100],
    [255, 100],
  ])("takes %s as %s", (entered, kept) => {
    expect(normalizeEasyModeOpacity(entered)).toBe(kept)
  })
})

describe("the merge rule", () => {
  it("replaces present keys, keeps absent and null ones, and copies the lists", () => {
    const merged = mergeSettings(stored, { theme: "light", locale: null, easyModeOpacity: 12.4 })
    expect(merged).toEqual({ ...stored, theme: "light", easyModeOpacity: 20 })
    expect(merged.projectOrder).not.toBe(stored.projectOrder)
    expect(merged.easyModeMonitorRecency).not.toBe(stored.easyModeMonitorRecency)
    expect(merged.easyModeMonitorSettlements).not.toBe(stored.easyModeMonitorSettlements)
  })

  it("sets the visibility mode locally without sending anything", () => {
    useAppStore.getState().setEasyModeVisibilityMode("stuck-to-top")
    expect(useAppStore.getState().settings.easyModeVisibilityMode).toBe("stuck-to-top")
    expect(invokeMock).not.toHaveBeenCalled()
  })
})

describe("loadSettings", () => {
  it("stores and applies the back end's settings", async () => {
    answerCommand("get_settings", () => Promise.resolve(stored))
    await useAppStore.getState().loadSettings()
    expect(useAppStore.getState().settings).toEqual(stored)
    expect(currentLanguage()).toBe("fr")
    expect(rootScheme()).toEqual(["dark"])
    expect(toast.error).not.toHaveBeenCalled()
  })

  it.each([
    ["the back end's text", () => Promise.reject("  settings file is malformed "), "settings file is malformed"],
    ["the fallback for a blank text", () => Promise.reject("   "), "Impossible de charger les paramètres."],
  ])("on failure toasts %s and falls back to the defaults", async (_name, answer, shown) => {
    await setInterfaceLanguage("fr")
    answerCommand("get_settings", answer)
    await expect(useAppStore.getState().loadSettings()).resolves.toBeUndefined()
    expect(toast.error).toHaveBeenCalledWith(shown, undefined)
    expect(useAppStore.getState().settings).toEqual(defaultSettings)
    expect(currentLanguage()).toBe("en")
    expect(rootScheme()).toEqual(["light"])
  })
})

describe("a settings change", () => {
  it("shows the new language before the back end answers, then keeps its reply", async () => {
    let answer!: (settings: Settings) => void
    answerCommand("update_settings", () => new Promise((resolve) => (answer = resolve)))
    const change = useAppStore.getState().setLocale("fr")
    await waitUntil(() => expect(invokeMock).toHaveBeenCalledWith("update_settings", { input: { locale: "fr" } }))
    expect(currentLanguage()).toBe("fr")
    answer({ ...defaultSettings, locale: "fr", projectOrder: [7] })
    await change
    expect(useAppStore.getState().settings).toEqual({ ...defaultSettings, locale: "fr", projectOrder: [7] })
  })

  it("puts the old settings back and rejects with the back end's text", async () => {
    useAppStore.setState({ settings: { ...defaultSettings, theme: "light" } })
    answerCommand("update_settings", () => Promise.reject("disk full"))
    await expect(useAppStore.getState().setTheme("dark")).rejects.toThrow("disk full")
    expect(useAppStore.getState().settings.theme).toBe("light")
    expect(rootScheme()).toEqual(["light"])
  })

  it("undoes a failed language change", async () => {
    answerCommand("update_settings", () => Promise.reject("disk full"))
    await expect(useAppStore.getState().setLocale("zh-Hant")).rejects.toThrow("disk full")
    expect(currentLanguage()).toBe("en")
    expect(useAppStore.getState().settings).toEqual(defaultSettings)
  })

  it("sends the opacity through the rule and keeps the back end's value", async () => {
    answerCommand("set_easy_mode_opacity", () => Promise.resolve({ ...defaultSettings, easyModeOpacity: 20 }))
    await useAppStore.getState().setEasyModeOpacity(3.2)
    expect(invokeMock).toHaveBeenCalledWith("set_easy_mode_opacity", { opacity: 20 })
    expect(useAppStore.getState().settings.easyModeOpacity).toBe(20)
  })
})
