// The settings page: language, theme and Easy mode opacity, and an About card with the
// version. Every change goes through the app store, which shows it at once and puts the old
// value back when the back end refuses it; the refusal is shown here as a toast.
import { useState, type ReactNode } from "react"
import { useTranslation } from "react-i18next"
import { appVersion } from "@/app/app-version"
import type { Locale, Theme } from "@/bindings"
import { AppIcon } from "@/components/app-icon"
import { showErrorToast } from "@/components/error-toast"
import { Card, CardAction, CardContent, CardDescription, CardHeader, CardTitle } from "@/components/ui/card"
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "@/components/ui/select"
import { Slider } from "@/components/ui/slider"
import { useAppStore } from "@/store/app-store"
import { maxEasyModeOpacity, minEasyModeOpacity, normalizeEasyModeOpacity } from "@/store/settings-defaults"
import { useMyDayComplete } from "@/tasks/use-my-day-complete"

const localeOptions = [
  { value: "en", label: "en" },
  { value: "zh-Hans", label: "zhHans" },
  { value: "zh-Hant", label: "zhHant" },
  { value: "fr", label: "fr" },
] as const satisfies readonly { value: Locale; label: string }[]

const themeOptions = ["system", "light", "dark"] as const satisfies readonly Theme[]

const opacityStep = 5

export function SettingsView() {
  return (
    <div data-settings-view className="flex w-full max-w-3xl flex-col gap-4">
      <PreferencesCard />
      <AboutCard />
    </div>
  )
}

// Runs a store change and shows its failure; the store has already restored the old value.
function useSaveReporting() {
  const { t } = useTranslation("settings")
  return (change: Promise<void>) => {
    change.catch((error: unknown) => showErrorToast(error, t("saveError")))
  }
}

function PreferencesCard() {
  const { t } = useTranslation("settings")
  const locale = useAppStore((s) => s.settings.locale)
  const theme = useAppStore((s) => s.settings.theme)
  const setLocale = useAppStore((s) => s.setLocale)
  const setTheme = useAppStore((s) => s.setTheme)
  const report = useSaveReporting()

  const localeItems = localeOptions.map(({ value, label }) => ({ value, label: t(`languageOptions.${label}`) }))
  const themeItems = themeOptions.map((value) => ({ value, label: t(`themeOptions.${value}`) }))

  return (
    <Card>
      <CardHeader>
        <CardTitle>{t("preferencesTitle")}</CardTitle>
        <CardDescription>{t("preferencesDescription")}</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-6">
        <Field label={t("language")} description={t("languageDescription")}>
          <SettingSelect
            control="locale"
            label={t("language")}
            items={localeItems}
            value={locale}
            onChoose={(value) => report(setLocale(value))}
          />
        </Field>
        <Field label={t("theme")} description={t("themeDescription")}>
          <SettingSelect
            control="theme"
            label={t("theme")}
            items={themeItems}
            value={theme}
            onChoose={(value) => report(setTheme(value))}
          />
        </Field>
        <OpacityField />
      </CardContent>
    </Card>
  )
}

// The slider keeps its own value while dragging and sends only the released value, and only
// when it differs from the stored one.
function OpacityField() {
  const { t, i18n } = useTranslation("settings")
  const stored = useAppStore((s) => s.settings.easyModeOpacity)
  const setEasyModeOpacity = useAppStore((s) => s.setEasyModeOpacity)
  const report = useSaveReporting()
  const [shown, setShown] = useState(stored)
  // A new stored value (a refusal put the old one back, another window changed it) replaces
  // the shown one; adjusted while rendering rather than in an effect after it.
  const [shownStored, setShownStored] = useState(stored)
  if (shownStored !== stored) {
    setShownStored(stored)
    setShown(stored)
  }

  const percent = new Intl.NumberFormat(i18n.language, { style: "percent", maximumFractionDigits: 0 }).format(
    shown / 100,
  )
  const first = (value: number | readonly number[]) => (Array.isArray(value) ? value[0] : value) as number

  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-start justify-between gap-4">
        <FieldText label={t("easyModeOpacity")} description={t("easyModeOpacityDescription")} />
        <span data-settings-opacity-value className="text-sm font-medium tabular-nums">
          {percent}
        </span>
      </div>
      <Slider
        data-settings-control="easyModeOpacity"
        thumbLabel={t("easyModeOpacity")}
        min={minEasyModeOpacity}
        max={maxEasyModeOpacity}
        step={opacityStep}
        value={shown}
        onValueChange={(value) => setShown(normalizeEasyModeOpacity(first(value)))}
        onValueCommitted={(value) => {
          const released = normalizeEasyModeOpacity(first(value))
          setShown(released)
          if (released !== useAppStore.getState().settings.easyModeOpacity) report(setEasyModeOpacity(released))
        }}
      />
    </div>
  )
}

function AboutCard() {
  const { t } = useTranslation("settings")
  const { t: tApp } = useTranslation("app")
  const isMyDayComplete = useMyDayComplete()
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t("aboutVersion")}</CardTitle>
        <CardDescription>{t("aboutDescription")}</CardDescription>
        <CardAction>
          <AppIcon isMyDayComplete={isMyDayComplete} className="size-12 rounded-xl" />
        </CardAction>
      </CardHeader>
      <CardContent>
        <dl className="grid grid-cols-1 gap-4 sm:grid-cols-2">
          <div className="flex flex-col gap-1">
            <dt className="text-sm text-muted-foreground">{t("appName")}</dt>
            <dd className="font-medium">{tApp("name")}</dd>
          </div>
          <div className="flex flex-col gap-1">
            <dt className="text-sm text-muted-foreground">{t("version")}</dt>
            <dd data-settings-version className="font-medium">
              {appVersion}
            </dd>
          </div>
        </dl>
      </CardContent>
    </Card>
  )
}

type SettingSelectProps<V extends string> = {
  control: string
  label: string
  items: { value: V; label: string }[]
  value: V
  onChoose: (value: V) => void
}

// A select of fixed options; choosing the one already shown does nothing.
function SettingSelect<V extends string>({ control, label, items, value, onChoose }: SettingSelectProps<V>) {
  return (
    <Select items={items} value={value} onValueChange={(next) => next && next !== value && onChoose(next)}>
      <SelectTrigger data-settings-control={control} aria-label={label} className="min-w-40">
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        {items.map((item) => (
          <SelectItem key={item.value} value={item.value} data-settings-option={item.value}>
            {item.label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  )
}

function FieldText({ label, description }: { label: string; description: string }) {
  return (
    <div className="flex flex-col gap-1">
      <span className="text-sm font-medium">{label}</span>
      <span className="text-sm text-muted-foreground">{description}</span>
    </div>
  )
}

function Field({ label, description, children }: { label: string; description: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-3 sm:flex-row sm:items-center sm:justify-between">
      <FieldText label={label} description={description} />
      {children}
    </div>
  )
}
