// Date field: a date, or a date and a time, typed part by part in the order of the given
// language's short date and time (French 28/12/2026 14:30, Chinese 2026/12/28 14:30, English
// 12/28/2026 2:30 PM), with a calendar page that starts its weeks where the language does. An
// empty field shows the caller's empty text, muted, until a part is focused; a field with some
// parts and not all shows the missing ones as dashes and is marked invalid.
//   <DateField kind="date" lang="fr" weekStartsOn={1} value={day} onValueChange={setDay} … />
// Its value is what a native field's is: "YYYY-MM-DD", "YYYY-MM-DDTHH:mm", or "" for none
// (also while incomplete, which onPartialChange reports).
import { CalendarIcon } from "lucide-react"
import { useRef, useState, type KeyboardEvent, type Ref } from "react"
import { Calendar } from "@/components/ui/calendar"
import {
  datePartOrder,
  dayPeriodOfKey,
  partLimits,
  partsFromValue,
  partsOnClock,
  partText,
  stepPart,
  typeDigit,
  valueFromParts,
  type DateFieldKind,
  type DateParts,
  type DatePartName,
} from "@/components/ui/date-field-parts"
import type { CalendarDate } from "@/lib/calendar-date"
import { cn } from "@/lib/cn"

type DateFieldProps = {
  kind: DateFieldKind
  // The interface language: the order of the parts and the calendar's names.
  lang: string
  // 0 Sunday to 6 Saturday.
  weekStartsOn: number
  value: string
  onValueChange: (value: string) => void
  onPartialChange?: (partial: boolean) => void
  emptyLabel?: string
  // The field's accessible name; the calendar button carries it too.
  "aria-label": string
  "aria-invalid"?: boolean
  disabled?: boolean
  className?: string
  ref?: Ref<HTMLDivElement>
  onKeyDown?: (event: KeyboardEvent) => void
}

// Slashes in the date, a blank before the time and before AM or PM, a colon before the minutes.
const separatorBefore: Record<DatePartName, string> = {
  year: "/",
  month: "/",
  day: "/",
  hour: "\u00a0",
  hour12: "\u00a0",
  minute: ":",
  dayPeriod: "\u00a0",
}

const today = () => new Date()
const startOf: Record<DatePartName, () => number> = {
  year: () => today().getFullYear(),
  month: () => today().getMonth() + 1,
  day: () => today().getDate(),
  hour: () => today().getHours(),
  hour12: () => today().getHours() % 12 || 12,
  minute: () => 0,
  dayPeriod: () => (today().getHours() < 12 ? 0 : 1),
}

export function DateField({
  kind,
  lang,
  weekStartsOn,
  value,
  onValueChange,
  onPartialChange,
  emptyLabel,
  "aria-label": label,
  "aria-invalid": invalid,
  disabled = false,
  className,
  ref,
  onKeyDown,
}: DateFieldProps) {
  const [storedParts, setParts] = useState<DateParts>(() => partsFromValue(value, lang))
  // The value last given or sent: a new one from outside replaces the parts.
  const [known, setKnown] = useState(value)
  if (value !== known) {
    setKnown(value)
    setParts(partsFromValue(value, lang))
  }
  // A change of language moves the time the parts hold to its clock.
  const parts = partsOnClock(storedParts, lang)
  const typed = useRef("")
  const partRefs = useRef(new Map<DatePartName, HTMLSpanElement>())
  const calendarButtonRef = useRef<HTMLButtonElement>(null)
  const [calendarOpen, setCalendarOpen] = useState(false)

  const order = datePartOrder(lang, kind)
  const current = valueFromParts(parts, kind, lang)
  const state = current === null ? "partial" : current === "" ? "empty" : "set"
  const names = partNames(lang)

  const change = (next: DateParts) => {
    const nextValue = valueFromParts(next, kind, lang)
    setParts(next)
    const sent = nextValue ?? ""
    setKnown(sent)
    if (sent !== value) onValueChange(sent)
    if ((nextValue === null) !== (current === null)) onPartialChange?.(nextValue === null)
  }
  const focusPart = (part: DatePartName | undefined) => {
    if (part !== undefined) partRefs.current.get(part)?.focus()
  }

  const keyDown = (part: DatePartName, index: number) => (event: KeyboardEvent<HTMLSpanElement>) => {
    const dayPeriod = part === "dayPeriod" ? dayPeriodOfKey(event.key) : undefined
    if (dayPeriod !== undefined) {
      event.preventDefault()
      change({ ...parts, dayPeriod })
    } else if (/^\d$/.test(event.key) && part !== "dayPeriod") {
      event.preventDefault()
      const result = typeDigit(part, typed.current, event.key)
      typed.current = result.typed
      change({ ...parts, [part]: result.value })
      if (result.full) focusPart(order[index + 1])
    } else if (event.key === "Backspace" || event.key === "Delete") {
      event.preventDefault()
      typed.current = ""
      change({ ...parts, [part]: undefined })
    } else if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault()
      typed.current = ""
      change({ ...parts, [part]: stepPart(part, parts[part], event.key === "ArrowUp" ? 1 : -1, startOf[part]()) })
    } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
      event.preventDefault()
      focusPart(order[index + (event.key === "ArrowLeft" ? -1 : 1)])
    } else if (event.key === "Enter") {
      // As in a text field, Enter submits the form the field is in.
      event.preventDefault()
      event.currentTarget.closest("form")?.requestSubmit()
    }
  }

  const pick = (day: CalendarDate) => {
    change({ ...parts, ...day })
    setCalendarOpen(false)
    focusPart(order[0])
  }

  // One Escape closes one layer: an open calendar, never the panel or menu around the field
  // too; the focus goes back to the calendar's button.
  const closeCalendarOnEscape = (event: KeyboardEvent) => {
    if (event.key !== "Escape" || !calendarOpen) return
    event.stopPropagation()
    event.preventDefault()
    calendarButtonRef.current?.focus()
    setCalendarOpen(false)
  }

  const hidesParts = state === "empty" && emptyLabel !== undefined
  return (
    <div className={cn("flex w-full min-w-0 flex-col gap-2", className)} onKeyDown={closeCalendarOnEscape}>
      <div
        ref={ref}
        role="group"
        aria-label={label}
        data-invalid={state === "partial" || invalid || undefined}
        aria-disabled={disabled || undefined}
        data-slot="date-field"
        data-state={state}
        lang={lang}
        onKeyDown={onKeyDown}
        // A press on the field outside its parts and button goes to its first empty part, or
        // its first part, as in a text field.
        onMouseDown={(event) => {
          if ((event.target as Element).closest("[role=spinbutton], button")) return
          event.preventDefault()
          focusPart(order.find((part) => parts[part] === undefined) ?? order[0])
        }}
        className={cn(
          "group/date relative flex h-9 w-full min-w-0 items-center rounded-md border border-input bg-transparent pr-0.5 pl-2.5 text-sm shadow-xs transition-[color,box-shadow] focus-within:border-ring focus-within:ring-[3px] focus-within:ring-ring/50 data-invalid:border-destructive data-invalid:ring-destructive/20 dark:bg-input/30",
          disabled && "pointer-events-none cursor-not-allowed opacity-50",
        )}
      >
        <div
          data-slot="date-field-parts"
          className={cn("flex flex-1 items-center tabular-nums", hidesParts && "opacity-0 group-focus-within/date:opacity-100")}
        >
          {order.map((part, index) => (
            <span key={part} className="flex items-center">
              {index > 0 && (
                <span aria-hidden className="px-0.5 text-muted-foreground">
                  {separatorBefore[part]}
                </span>
              )}
              <span
                ref={(element) => {
                  if (element) partRefs.current.set(part, element)
                  else partRefs.current.delete(part)
                }}
                role="spinbutton"
                tabIndex={disabled ? -1 : 0}
                data-part={part}
                aria-label={names[part]}
                aria-valuemin={partLimits(part).min}
                aria-valuemax={partLimits(part).max}
                aria-valuenow={parts[part]}
                aria-valuetext={partText(part, parts[part]) ?? undefined}
                aria-invalid={state === "partial" || invalid || undefined}
                onKeyDown={keyDown(part, index)}
                onFocus={() => (typed.current = "")}
                // A part left while its digits are under way at a lone 0 takes its lowest value,
                // as "00" typed does, rather than keeping a month, day or 12-hour hour of 0.
                onBlur={() => {
                  const held = parts[part]
                  if (typed.current !== "" && held !== undefined && held < partLimits(part).min)
                    change({ ...parts, [part]: partLimits(part).min })
                  typed.current = ""
                }}
                className={cn(
                  "rounded-sm px-0.5 outline-none focus:bg-primary focus:text-primary-foreground",
                  parts[part] === undefined && "text-muted-foreground",
                )}
              >
                {partText(part, parts[part]) ?? "-".repeat(partLimits(part).digits)}
              </span>
            </span>
          ))}
        </div>
        {hidesParts && (
          <span
            aria-hidden
            data-slot="date-field-empty"
            className="pointer-events-none absolute inset-y-0 left-2.5 flex items-center text-muted-foreground group-focus-within/date:hidden"
          >
            {emptyLabel}
          </span>
        )}
        <button
          ref={calendarButtonRef}
          type="button"
          aria-label={label}
          aria-expanded={calendarOpen}
          disabled={disabled}
          data-slot="date-field-calendar-button"
          onClick={() => setCalendarOpen((open) => !open)}
          className="flex size-6 shrink-0 items-center justify-center rounded-sm text-muted-foreground outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring/50"
        >
          <CalendarIcon className="size-4" />
        </button>
      </div>
      {calendarOpen && <Calendar lang={lang} weekStartsOn={weekStartsOn} chosen={parts} onPick={pick} />}
    </div>
  )
}

// The parts' names in the language, for screen readers.
function partNames(lang: string): Record<DatePartName, string> {
  const names = new Intl.DisplayNames(lang, { type: "dateTimeField" })
  return {
    year: names.of("year") ?? "year",
    month: names.of("month") ?? "month",
    day: names.of("day") ?? "day",
    hour: names.of("hour") ?? "hour",
    hour12: names.of("hour") ?? "hour",
    minute: names.of("minute") ?? "minute",
    dayPeriod: names.of("dayPeriod") ?? "AM/PM",
  }
}
