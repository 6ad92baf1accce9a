// Calendar: one month's page of days, its weeks starting on the given weekday (0 Sunday), its
// names in the given language, the chosen day pressed and today outlined; the arrows move a
// month back or on, and a press on a day picks it.
//   <Calendar lang="fr" weekStartsOn={1} chosen={{ year: 2026, month: 12, day: 28 }} onPick={pick} />
// It opens on the chosen day's month, else on the current one.
import { ChevronLeftIcon, ChevronRightIcon } from "lucide-react"
import { useState, type ReactNode } from "react"
import { calendarPage } from "@/components/ui/calendar-page"
import { localDate, type CalendarDate } from "@/lib/calendar-date"
import { cn } from "@/lib/cn"

export function Calendar({
  lang,
  weekStartsOn,
  chosen,
  onPick,
}: {
  lang: string
  weekStartsOn: number
  chosen: Partial<CalendarDate>
  onPick: (day: CalendarDate) => void
}) {
  const now = new Date()
  const [shown, setShown] = useState({
    year: chosen.year ?? now.getFullYear(),
    month: chosen.month ?? now.getMonth() + 1,
  })
  const days = calendarPage(shown.year, shown.month, weekStartsOn)
  const dateOf = ({ year, month, day }: CalendarDate) => localDate(year, month, day)
  const title = new Intl.DateTimeFormat(lang, { year: "numeric", month: "long" }).format(dateOf({ ...shown, day: 1 }))
  const weekday = new Intl.DateTimeFormat(lang, { weekday: "narrow" })
  const fullDate = new Intl.DateTimeFormat(lang, { dateStyle: "full" })
  const relative = new Intl.RelativeTimeFormat(lang, { numeric: "auto" })
  const move = (step: number) =>
    setShown(({ year, month }) => {
      const next = month + step
      return next < 1 ? { year: year - 1, month: 12 } : next > 12 ? { year: year + 1, month: 1 } : { year, month: next }
    })
  const isChosen = (day: CalendarDate) => day.year === chosen.year && day.month === chosen.month && day.day === chosen.day
  const isToday = (day: CalendarDate) =>
    day.year === now.getFullYear() && day.month === now.getMonth() + 1 && day.day === now.getDate()

  return (
    <div
      data-slot="date-field-calendar"
      lang={lang}
      className="w-fit rounded-md border bg-popover p-2 text-sm text-popover-foreground shadow-md"
    >
      <div className="flex items-center justify-between gap-2 pb-1">
        <CalendarStep label={relative.format(-1, "month")} onClick={() => move(-1)}>
          <ChevronLeftIcon className="size-4" />
        </CalendarStep>
        <span className="font-medium" aria-live="polite">
          {title}
        </span>
        <CalendarStep label={relative.format(1, "month")} onClick={() => move(1)}>
          <ChevronRightIcon className="size-4" />
        </CalendarStep>
      </div>
      <div className="grid grid-cols-7 gap-0.5 text-center">
        {days.slice(0, 7).map((day) => (
          <span key={`head-${day.day}`} aria-hidden className="py-1 text-xs text-muted-foreground">
            {weekday.format(dateOf(day))}
          </span>
        ))}
        {days.map((day) => (
          <button
            key={`${day.year}-${day.month}-${day.day}`}
            type="button"
            data-day={`${day.year}-${String(day.month).padStart(2, "0")}-${String(day.day).padStart(2, "0")}`}
            aria-label={fullDate.format(dateOf(day))}
            aria-pressed={isChosen(day)}
            onClick={() => onPick(day)}
            className={cn(
              "size-8 rounded-md tabular-nums outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring/50",
              !day.inMonth && "text-muted-foreground",
              isToday(day) && "border border-input",
              isChosen(day) && "bg-primary text-primary-foreground hover:bg-primary",
            )}
          >
            {day.day}
          </button>
        ))}
      </div>
    </div>
  )
}

function CalendarStep({ label, onClick, children }: { label: string; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onClick}
      className="flex size-7 items-center justify-center rounded-sm text-muted-foreground outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring/50"
    >
      {children}
    </button>
  )
}
