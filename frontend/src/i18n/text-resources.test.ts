// The start language comes from the system's preferred languages; the stored locale replaces
// it later, and the date locale follows every change. Each case starts the page's text
// resources afresh.
import { afterEach, describe, expect, it, vi } from "vitest"

async function startWith(languages: string[]) {
  vi.spyOn(navigator, "languages", "get").mockReturnValue(languages)
  vi.resetModules()
  const resources = await import("@/i18n/text-resources")
  const dates = await import("@/lib/dates")
  await resources.initTextResources()
  return { ...resources, ...dates }
}

afterEach(() => vi.restoreAllMocks())

describe("the start language", () => {
  it.each([
    [["fr-FR", "en-US"], "fr", "fr", "Ma journée"],
    [["zh-CN"], "zh-Hans", "zh-cn", "今日"],
    [["zh-TW", "en"], "zh-Hant", "zh-tw", "今日"],
    [["de-DE"], "en", "en", "My Day"],
  ])("%j starts in %s", async (languages, locale, dateLocale, myDay) => {
    const page = await startWith(languages)
    expect(page.currentLanguage()).toBe(locale)
    expect(page.currentDateLocale()).toBe(dateLocale)
    expect(page.i18n.t("myDay", { ns: "navigation" })).toBe(myDay)
  })
})

describe("setInterfaceLanguage", () => {
  it("switches the texts and the date locale within the call", async () => {
    const page = await startWith(["de-DE"])
    await page.setInterfaceLanguage("fr")
    expect(page.currentLanguage()).toBe("fr")
    expect(page.currentDateLocale()).toBe("fr")
    expect(page.i18n.t("settings", { ns: "navigation" })).toBe("Paramètres")
    await page.setInterfaceLanguage("zh-Hans")
    expect(page.currentDateLocale()).toBe("zh-cn")
  })

  it("leaves translators fixed to one language alone", async () => {
    const page = await startWith(["en-US"])
    const french = page.translatorFor("fr", "projects")
    await page.setInterfaceLanguage("zh-Hant")
    expect(french("taskCount", { count: 1 })).toBe("1 tâches")
  })
})

describe("followInterfaceLanguage", () => {
  it("keeps the element's lang on the interface language until unsubscribed, the html element's alone", async () => {
    const page = await startWith(["zh-TW"])
    const root = document.createElement("div")
    const stop = page.followInterfaceLanguage(root)
    const seen = [root.lang]
    for (const locale of ["fr", "zh-Hans", "en"] as const) {
      await page.setInterfaceLanguage(locale)
      seen.push(root.lang)
    }
    expect(seen).toEqual(["zh-Hant", "fr", "zh-Hans", "en"])
    stop()
    await page.setInterfaceLanguage("fr")
    expect(root.lang).toBe("en")
    expect(document.documentElement.lang).not.toBe("fr")
  })
})

describe("interpolation", () => {
  it("inserts values unescaped and has no plural forms", async () => {
    const page = await startWith(["en-US"])
    const t = page.translatorFor("en", "projects")
    expect(t("projectActions", { name: "<b>R&D</b> \"x\"" })).toBe("Project actions for <b>R&D</b> \"x\"")
    expect(t("taskCount", { count: 1 })).toBe("1 tasks")
  })
})
