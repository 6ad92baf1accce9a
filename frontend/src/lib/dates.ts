// Instants, local days and the texts and input values made from them. Every computation runs in
// the machine's local time zone; instants exchanged with the back end are Unix seconds.
//
// The date locale is one per page, set with the interface language: it fixes the "L" date and
// "LT" time forms, the weekday names and the first day of the week.
import dayjs, { type Dayjs } from "dayjs"
import localizedFormat from "dayjs/plugin/localizedFormat"
import "dayjs/locale/fr"
import "dayjs/locale/zh-cn"
import "dayjs/locale/zh-tw"
import { isValidDateTime, localDate, readInputValue, type CalendarDate } from "@/lib/calendar-date"
import { detectLocale, type Locale } from "@/lib/locale"

dayjs.extend(localizedFormat)

export type DateLocale = "en" | "zh-cn" | "zh-tw" | "fr"

export const dateLocaleFor: Record<Locale, DateLocale> = {
  en: "en",
  "zh-Hans": "zh-cn",
  "zh-Hant": "zh-tw",
  fr: "fr",
}

export function setDateLocale(locale: Locale): void {
  dayjs.locale(dateLocaleFor[locale])
}

export function currentDateLocale(): string {
  return dayjs.locale()
}

// A language's short date and time as its date locale's "L" and "LT" forms write them: the
// order of the date's numbers, and whether the time is on a 12-hour clock with AM and PM.
export type ShortDateForm = { order: readonly (keyof CalendarDate)[]; twelveHour: boolean }

const shortDateForms = new Map<DateLocale, ShortDateForm>()

// Read from the forms themselves, by writing 2001-02-03 13:00 with them.
export function shortDateForm(lang: string): ShortDateForm {
  const dateLocale = dateLocaleFor[detectLocale([lang])]
  let form = shortDateForms.get(dateLocale)
  if (form === undefined) {
    const sample = dayjs(localDate(2001, 2, 3, 13, 0)).locale(dateLocale)
    const date = sample.format("L")
    const at = { year: date.indexOf("2001"), month: date.indexOf("02"), day: date.indexOf("03") }
    const order: (keyof CalendarDate)[] = ["year", "month", "day"]
    form = { order: order.sort((a, b) => at[a] - at[b]), twelveHour: !sample.format("LT").includes("13") }
    shortDateForms.set(dateLocale, form)
  }
  return form
}

// An unset day or a range side left open is the empty string.
export type DateRange = { start: string; end: string }
export type DayBounds = { start: number; end: number }

// The texts a due label needs, in the current language.
export type DueDateLabels = {
  today: string
  outOfRange: string
  lastWeekday: (weekday: string) => string
  nextWeekday: (weekday: string) => string
}

const dateInputFormat = "YYYY-MM-DD"
const dueInputFormat = "YYYY-MM-DD[T]HH:mm"
const dateTimeFormat = "L LT"

// A Date holds 8.64e15 ms either side of 1970; the back end stores any 64-bit count of seconds.
const dateLimitSeconds = 8.64e12

export function isInDateRange(seconds: number): boolean {
  return Math.abs(seconds) <= dateLimitSeconds
}

export function toUnixSeconds(date: Date): number {
  return Math.floor(date.getTime() / 1000)
}

export function toDateInputValue(date: Date): string {
  return dayjs(date).format(dateInputFormat)
}

// From the local midnight that starts the day to the next one: a calendar-day step, so a
// daylight-saving day spans 23 or 25 hours.
export function localDayRange(date: Date): DayBounds {
  const start = dayjs(date).startOf("day")
  return { start: start.unix(), end: start.add(1, "day").unix() }
}

// Swapped only when both sides are set and start is the later day.
export function orderDateRange(range: DateRange): DateRange {
  if (range.start !== "" && range.end !== "" && range.start > range.end) return { start: range.end, end: range.start }
  return range
}

export function formatTimestamp(seconds: number): string {
  return dayjs.unix(seconds).format(dateTimeFormat)
}

export function formatLocalDateTime(date: Date): string {
  return dayjs(date).format(dateTimeFormat)
}

// 23:59:00.000 local on the date's day: "due that day", shown without a time.
export function atEndOfDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate(), 23, 59, 0, 0)
}

export function endOfDayDueAt(date: Date = new Date()): number {
  return toUnixSeconds(atEndOfDay(date))
}

export function defaultDueInputValue(date: Date = new Date()): string {
  return dayjs(atEndOfDay(date)).format(dueInputFormat)
}

// An instant no Date holds has no field value: the field shows empty and, left so, the
// editor keeps the stored instant.
export function toDueInputValue(seconds: number): string {
  if (!isInDateRange(seconds)) return ""
  return dayjs.unix(seconds).format(dueInputFormat)
}

// The value of a date-and-time field: null for the empty field, else the local instant with
// seconds 0. Any other text is a fault of the caller and throws rather than losing the date.
// A local time inside a daylight-saving gap moves forward by the gap, as the clock does.
export function parseDueInputValue(text: string): number | null {
  if (text === "") return null
  const value = readInputValue(text)
  if (value?.hour === undefined) throw new RangeError(`Invalid due date and time "${text}": expected YYYY-MM-DDTHH:mm`)
  if (!isValidDateTime(value)) throw new RangeError(`Invalid due date and time "${text}": no such date or time`)
  return toUnixSeconds(localDate(value.year, value.month, value.day, value.hour, value.minute))
}

// False exactly at 23:59 local, whatever the seconds: that instant means "during the day".
export function hasDueTime(date: Date): boolean {
  return !(date.getHours() === 23 && date.getMinutes() === 59)
}

// The first day of the date locale's week, 0 Sunday to 6 Saturday: where calendars start.
export function firstDayOfWeek(): number {
  return dayjs().startOf("week").day()
}

// The weekday alone within the current week, "Last"/"Next" for the weeks either side,
// else the "L" date. Weeks start as the date locale says.
export function formatRelativeDay(day: Date, now: Date, labels: DueDateLabels): string {
  const target = dayjs(day).startOf("day")
  const weekStart = dayjs(now).startOf("week")
  const nextWeekStart = weekStart.add(7, "day")
  const weekAfterNextStart = weekStart.add(14, "day")
  const lastWeekStart = weekStart.subtract(7, "day")
  const weekday = target.format("dddd")
  if (within(target, weekStart, nextWeekStart)) return weekday
  if (within(target, lastWeekStart, weekStart)) return labels.lastWeekday(weekday)
  if (within(target, nextWeekStart, weekAfterNextStart)) return labels.nextWeekday(weekday)
  return target.format("L")
}

function within(day: Dayjs, start: Dayjs, end: Dayjs): boolean {
  return !day.isBefore(start) && day.isBefore(end)
}

export function formatDueLabel(dueAt: number, now: Date, labels: DueDateLabels): string {
  if (!isInDateRange(dueAt)) return labels.outOfRange
  const due = dayjs.unix(dueAt)
  const timed = hasDueTime(due.toDate())
  const time = due.format("LT")
  if (due.isSame(now, "day")) return timed ? time : labels.today
  const dayPart = formatRelativeDay(due.toDate(), now, labels)
  return timed ? `${dayPart} ${time}` : dayPart
}
