// The interface languages and the choice of one from the system's preferred languages.
import type { Locale } from "@/bindings"

export type { Locale }

export const supportedLocales: readonly Locale[] = ["en", "zh-Hans", "zh-Hant", "fr"]

// The first tag that names a supported language decides; plain prefix tests on the
// lower-cased tag, so "fr-CA" and "french" are both French. Nothing matching gives English.
export function detectLocale(tags: readonly string[] = []): Locale {
  for (const tag of tags) {
    const lower = tag.toLowerCase()
    if (lower === "zh" || lower.startsWith("zh-hans") || lower.startsWith("zh-cn")) return "zh-Hans"
    if (["zh-hant", "zh-tw", "zh-hk", "zh-mo"].some((prefix) => lower.startsWith(prefix))) return "zh-Hant"
    if (lower.startsWith("fr")) return "fr"
    if (lower.startsWith("en")) return "en"
  }
  return "en"
}

// The browser's preferred languages, or its single preferred language; none without a browser.
export function systemLanguages(): string[] {
  if (typeof navigator === "undefined") return []
  if (navigator.languages && navigator.languages.length > 0) return [...navigator.languages]
  return navigator.language ? [navigator.language] : []
}
