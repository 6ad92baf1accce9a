import { describe, expect, it } from "vitest"
import { detectLocale } from "@/lib/locale"

describe("detectLocale", () => {
  it.each([
    [["fr-FR"], "fr"],
    [["de-DE", "fr-CA"], "fr"],
    [["zh"], "zh-Hans"],
    [["zh-CN"], "zh-Hans"],
    [["zh-Hans-SG"], "zh-Hans"],
    [["ZH-tw"], "zh-Hant"],
    [["zh-HK"], "zh-Hant"],
    [["zh-Hant"], "zh-Hant"],
    [["zh-SG"], "en"],
    [["en-GB", "fr-FR"], "en"],
    [["de-DE", "ja"], "en"],
    [[], "en"],
  ] as const)("%j gives %s", (tags, locale) => {
    expect(detectLocale(tags)).toBe(locale)
  })

  it("defaults to no tags", () => {
    expect(detectLocale()).toBe("en")
  })
})
