// The rules of the date field's parts: their order in each language, how typed digits fill a
// part, and the field's value ("YYYY-MM-DD", "YYYY-MM-DDTHH:mm" or empty) made from its parts
// and read back into them.
import { isCalendarDate, readInputValue } from "@/lib/calendar-date"
import { shortDateForm } from "@/lib/dates"

export type DateFieldKind = "date" | "date-time"
// "hour" is the hour of a 24-hour clock; "hour12" (1 to 12) and "dayPeriod" (0 AM, 1 PM) are
// the time of a 12-hour one.
export type DatePartName = "year" | "month" | "day" | "hour" | "hour12" | "minute" | "dayPeriod"
export type DateParts = Partial<Record<DatePartName, number>>

const limits: Record<DatePartName, { min: number; max: number; digits: number }> = {
  year: { min: 1, max: 9999, digits: 4 },
  month: { min: 1, max: 12, digits: 2 },
  day: { min: 1, max: 31, digits: 2 },
  hour: { min: 0, max: 23, digits: 2 },
  hour12: { min: 1, max: 12, digits: 2 },
  minute: { min: 0, max: 59, digits: 2 },
  dayPeriod: { min: 0, max: 1, digits: 2 },
}

const twelveHour = (lang: string) => shortDateForm(lang).twelveHour

// The parts in the order of the language's short date and time: a 24-hour time as hours then
// minutes, a 12-hour one as hours, minutes, then AM or PM.
export function datePartOrder(lang: string, kind: DateFieldKind): DatePartName[] {
  const date = shortDateForm(lang).order
  if (kind === "date") return [...date]
  return [...date, ...(twelveHour(lang) ? (["hour12", "minute", "dayPeriod"] as const) : (["hour", "minute"] as const))]
}

export function partLimits(part: DatePartName) {
  return limits[part]
}

// The part as shown: padded digits, the 12-hour hour without a leading zero, "AM" or "PM".
export function partText(part: DatePartName, value: number | undefined): string | null {
  if (value === undefined) return null
  if (part === "dayPeriod") return value === 0 ? "AM" : "PM"
  return part === "hour12" ? String(value) : String(value).padStart(limits[part].digits, "0")
}

const pad = (value: number, digits = 2) => String(value).padStart(digits, "0")

// The 24-hour hour of the parts: their own, or that of their 12-hour hour and half of the day
// (12 AM is 0, 12 PM 12), none while either is empty.
const hourOf = ({ hour, hour12, dayPeriod }: DateParts) =>
  hour ?? (hour12 === undefined || dayPeriod === undefined ? undefined : (hour12 % 12) + dayPeriod * 12)

// The parts with their time on the language's clock: a 24-hour hour becomes a 12-hour one and
// its half of the day, and those two a 24-hour hour.
export function partsOnClock(parts: DateParts, lang: string): DateParts {
  const { hour, hour12, dayPeriod, ...rest } = parts
  if (twelveHour(lang)) {
    return hour === undefined ? parts : { ...rest, hour12: hour % 12 || 12, dayPeriod: hour < 12 ? 0 : 1 }
  }
  if (hour12 === undefined && dayPeriod === undefined) return parts
  const hour24 = hourOf(parts)
  return hour24 === undefined ? rest : { ...rest, hour: hour24 }
}

export function partsFromValue(value: string, lang: string): DateParts {
  const parts = readInputValue(value)
  if (parts === null) return {}
  return parts.hour === undefined ? parts : partsOnClock(parts, lang)
}

// "" when no part is set, null when some are and not all, or a part is outside its range (a
// lone "0" still being typed into a month, say) or the day past the month's end; else the value.
export function valueFromParts(parts: DateParts, kind: DateFieldKind, lang: string): string | null {
  const names = datePartOrder(lang, kind)
  const set = names.filter((name) => parts[name] !== undefined)
  if (set.length === 0) return ""
  if (set.length < names.length) return null
  if (names.some((name) => parts[name]! < limits[name].min || parts[name]! > limits[name].max)) return null
  const { year, month, day, minute } = parts as Required<DateParts>
  if (!isCalendarDate({ year, month, day })) return null
  const date = `${pad(year, 4)}-${pad(month)}-${pad(day)}`
  if (kind === "date") return date
  return `${date}T${pad(hourOf(parts)!)}:${pad(minute)}`
}

// One digit typed into a part that holds the digits typed so far: the part's new value and
// digits, and whether the part is full (no further digit could keep it in range).
export function typeDigit(part: DatePartName, typed: string, digit: string): { value: number; typed: string; full: boolean } {
  const { min, max, digits } = limits[part]
  let next = typed + digit
  if (Number(next) > max) next = digit
  const value = Number(next)
  const full = next.length >= digits || value * 10 > max
  return { value: full ? Math.max(value, min) : value, typed: full ? "" : next, full }
}

// The half of the day a key sets: "a" AM, "p" PM, any other none.
export function dayPeriodOfKey(key: string): number | undefined {
  const letter = key.toLowerCase()
  return letter === "a" ? 0 : letter === "p" ? 1 : undefined
}

// One step up or down, round within the part's range; an empty part starts from the given one.
export function stepPart(part: DatePartName, value: number | undefined, step: 1 | -1, start: number): number {
  const { min, max } = limits[part]
  if (value === undefined) return start
  if (part === "year") return Math.min(max, Math.max(min, value + step))
  const span = max - min + 1
  return ((value - min + step + span) % span) + min
}
