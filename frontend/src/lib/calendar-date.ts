// Calendar dates as numbers (month 1 to 12) and the input values made of them: "YYYY-MM-DD"
// and "YYYY-MM-DDTHH:mm", local time, ASCII digits. The calendar is the Gregorian one carried
// back before its start, as Date counts it, and years 0 to 99 are those years, not 19xx.
export type CalendarDate = { year: number; month: number; day: number }
export type CalendarDateTime = CalendarDate & { hour?: number; minute?: number }

// The local Date of that day and time. Day and month numbers past their ends carry over, as
// Date's own do; a time inside a daylight-saving gap moves forward by the gap, as the clock does.
export function localDate(year: number, month: number, day: number, hour = 0, minute = 0): Date {
  const date = new Date(2000, 0, 1)
  date.setFullYear(year, month - 1, day)
  date.setHours(hour, minute, 0, 0)
  return date
}

export function daysInMonth(year: number, month: number): number {
  return localDate(year, month + 1, 0).getDate()
}

export function isCalendarDate({ year, month, day }: CalendarDate): boolean {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)
}

// A day the calendar has and, when a time is given, a time of the 24-hour clock.
export function isValidDateTime(value: CalendarDateTime): boolean {
  const { hour = 0, minute = 0 } = value
  return isCalendarDate(value) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59
}

const inputValuePattern = /^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}))?$/

// The numbers of an input value, not yet checked against the calendar (isValidDateTime); null
// for any other text. The time is there exactly when the text has one.
export function readInputValue(text: string): CalendarDateTime | null {
  const match = inputValuePattern.exec(text)
  if (!match) return null
  const [year, month, day] = match.slice(1, 4).map(Number)
  if (match[4] === undefined) return { year, month, day }
  return { year, month, day, hour: Number(match[4]), minute: Number(match[5]) }
}
