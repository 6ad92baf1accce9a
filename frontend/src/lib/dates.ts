// Instants, local days and the texts and input values made from them. Every computation runs in
// the machine's local time zone; instants exchanged with the back end are Unix seconds.
//
// The date locale is one per page, set with the interface language: it fixes the "L" date and
// "LT" time forms, the weekday names and the first day of the week.
//
// Some task views name these helpers differently; both names are exported here (see the end).
import dayjs, { type Dayjs } from "dayjs"
import localizedFormat from "dayjs/plugin/localizedFormat"
import "dayjs/locale/fr"
import "dayjs/locale/zh-cn"
import "dayjs/locale/zh-tw"
import type { Locale } from "@/lib/locale"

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

const dueInputPattern = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/

// The value of a date-and-time field: null for the empty field, else the local instant with
// seconds 0. Any other text is a fault of the caller and throws rather than losing the date.
// A local time inside a daylight-saving gap moves forward by the gap, as the clock does.
export function parseDueInputValue(text: string): number | null {
  if (text === "") return null
  const match = dueInputPattern.exec(text)
  if (!match) throw new RangeError(`Invalid due date and time "${text}": expected YYYY-MM-DDTHH:mm`)
  const [year, month, day, hour, minute] = match.slice(1).map(Number)
  const daysInMonth = new Date(year, month, 0).getDate()
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth || hour > 23 || minute > 59)
    throw new RangeError(`Invalid due date and time "${text}": no such date or time`)
  const date = new Date(year, month - 1, day, hour, minute, 0, 0)
  if (year < 100) date.setFullYear(year) // two-digit years are not 19xx
  return toUnixSeconds(date)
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

// The names the task views use for the same helpers.
export const localDayBounds = localDayRange
export const formatDay = toDateInputValue
export const formatInstant = formatTimestamp
export const dueInputFromInstant = toDueInputValue
export const instantFromDueInput = parseDueInputValue
