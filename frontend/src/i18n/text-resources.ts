// The page's text resources: four inline tables, the start language from the system, and the
// language switch that the stored settings drive. The date locale follows every change.
import i18next, { type TFunction } from "i18next"
import { initReactI18next } from "react-i18next"
import { en, type Translation } from "@/i18n/en"
import { fr } from "@/i18n/fr"
import { zhHans } from "@/i18n/zh-Hans"
import { zhHant } from "@/i18n/zh-Hant"
import { setDateLocale } from "@/lib/dates"
import { detectLocale, supportedLocales, systemLanguages, type Locale } from "@/lib/locale"

export const textResources: Record<Locale, Translation> = { en, "zh-Hans": zhHans, "zh-Hant": zhHant, fr }

export type Namespace = keyof Translation

export const namespaces = Object.keys(en) as Namespace[]

// The page's own instance; react-i18next takes it as its default when it is initialised.
export const i18n = i18next.createInstance()

// Once per page, before the first render. The tables are inline, so this completes within the
// call; the returned promise only reports a failure.
export function initTextResources(): Promise<void> {
  if (i18n.isInitialized) return Promise.resolve()
  const initial = detectLocale(systemLanguages())
  setDateLocale(initial)
  const done = i18n.use(initReactI18next).init({
    resources: textResources,
    ns: namespaces,
    defaultNS: "app",
    lng: initial,
    fallbackLng: "en",
    supportedLngs: supportedLocales,
    initAsync: false,
    // Values are inserted as they are; React renders them as text, never as markup.
    interpolation: { escapeValue: false },
    returnNull: false,
  })
  // Registered after init, whose own notice of the start language went to setDateLocale above.
  i18n.on("languageChanged", (language) => setDateLocale(detectLocale([language])))
  return done.then(() => undefined)
}

export function setInterfaceLanguage(locale: Locale): Promise<void> {
  return i18n.changeLanguage(locale).then(() => undefined)
}

export function currentLanguage(): Locale {
  return detectLocale([i18n.language ?? "en"])
}

// Calls the listener after every change of the interface language. Returns the unsubscribe.
export function onInterfaceLanguageChange(listener: () => void): () => void {
  i18n.on("languageChanged", listener)
  return () => i18n.off("languageChanged", listener)
}

// Keeps the element's lang on the interface language, for assistive technology and the
// choice of glyphs; the html element's own lang stays "en". Returns the unsubscribe.
export function followInterfaceLanguage(element: HTMLElement): () => void {
  const apply = () => {
    element.lang = currentLanguage()
  }
  apply()
  return onInterfaceLanguageChange(apply)
}

// A translator fixed to one language and namespace, for labels built outside rendering.
export function translatorFor<N extends Namespace>(language: Locale, namespace: N): TFunction<N> {
  return i18n.getFixedT(language, namespace)
}
