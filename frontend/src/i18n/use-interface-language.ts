// The interface language for what the page shows outside its root element (the panels, menus,
// lists and tooltips placed at the end of the body), which does not inherit the root's lang.
// The caller renders again when the language changes.
import { useTranslation } from "react-i18next"
import { detectLocale, type Locale } from "@/lib/locale"

export function useInterfaceLanguage(): Locale {
  const { i18n } = useTranslation()
  return detectLocale([i18n.language ?? "en"])
}
