// The rules of the date field's parts: their order in each language, how typed digits fill a
// part, and the field's value ("YYYY-MM-DD", "YYYY-MM-DDTHH:mm" or empty) made from its parts
// and read back into them. Also the days of a month's calendar page.
export type DateFieldKind = "date" | "date-time"
export type DatePartName = "year" | "month" | "day" | "hour" | "minute"
export type DateParts = Partial<Record<DatePartName, number>>

const limits: Record<DatePartName, { min: number; max: number; digits: number }> = {
  year: { min: 1, max: 9999, digits: 4 },
  month: { min: 1, max: 12, digits: 2 },
  day: { min: 1, max: 31, digits: 2 },
  hour: { min: 0, max: 23, digits: 2 },
  minute: { min: 0, max: 59, digits: 2 },
}

// The short date of each language: French day, month, year; both Chinese year, month, day;
// English (and any other) month, day, year. The time is always hours then minutes.
export function datePartOrder(lang: string, kind: DateFieldKind): DatePartName[] {
  const date: DatePartName[] = lang.startsWith("fr")
    ? ["day", "month", "year"]
    : lang.startsWith("zh")
      ? ["year", "month", "day"]
      : ["month", "day", "year"]
  return kind === "date" ? date : [...date, "hour", "minute"]
}

export function partLimits(part: DatePartName) {
  return limits[part]
}

export function partText(part: DatePartName, value: number | undefined): string | null {
  return value === undefined ? null : String(value).padStart(limits[part].digits, "0")
}

const pad = (value: number, digits = 2) => String(value).padStart(digits, "0")

function daysInMonth(year: number, month: number): number {
  const date = new Date(2000, month, 0)
  date.setFullYear(year, month, 0)
  return date.getDate()
}

const partNames: DatePartName[] = ["year", "month", "day", "hour", "minute"]
const valuePattern = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}))?$/

export function partsFromValue(value: string): DateParts {
  const match = valuePattern.exec(value)
  if (!match) return {}
  const parts: DateParts = {}
  match.slice(1).forEach((text, index) => {
    if (text !== undefined) parts[partNames[index]] = Number(text)
  })
  return parts
}

// "" when no part is set, null when some are and not all (or the day is past the month's
// end), else the value.
export function valueFromParts(parts: DateParts, kind: DateFieldKind): string | null {
  const names = kind === "date" ? partNames.slice(0, 3) : partNames
  const set = names.filter((name) => parts[name] !== undefined)
  if (set.length === 0) return ""
  if (set.length < names.length) return null
  const { year, month, day, hour, minute } = parts as Required<DateParts>
  if (day > daysInMonth(year, month)) return null
  const date = `${pad(year, 4)}-${pad(month)}-${pad(day)}`
  return kind === "date" ? date : `${date}T${pad(hour)}:${pad(minute)}`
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

// One step up or down, round within the part's range; an empty part starts from the given one.
export function stepPart(part: DatePartName, value: number | undefined, step: 1 | -1, start: number): number {
  const { min, max } = limits[part]
  if (value === undefined) return start
  if (part === "year") return Math.min(max, Math.max(min, value + step))
  const span = max - min + 1
  return ((value - min + step + span) % span) + min
}

export type CalendarDay = { year: number; month: number; day: number; inMonth: boolean }

// The six weeks shown for a month (month 1 to 12), starting on the given weekday (0 Sunday).
export function calendarPage(year: number, month: number, weekStartsOn: number): CalendarDay[] {
  const first = new Date(2000, 0, 1)
  first.setFullYear(year, month - 1, 1)
  const lead = (first.getDay() - weekStartsOn + 7) % 7
  return Array.from({ length: 42 }, (_, index) => {
    const date = new Date(first)
    date.setDate(1 - lead + index)
    return { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate(), inMonth: date.getMonth() === first.getMonth() }
  })
}
