// The days a month's calendar page shows: six whole weeks around the month.
import { localDate, type CalendarDate } from "@/lib/calendar-date"

export type CalendarDay = CalendarDate & { inMonth: boolean }

// The six weeks shown for a month (month 1 to 12), starting on the given weekday (0 Sunday).
export function calendarPage(year: number, month: number, weekStartsOn: number): CalendarDay[] {
  const first = localDate(year, month, 1)
  const lead = (first.getDay() - weekStartsOn + 7) % 7
  return Array.from({ length: 42 }, (_, index) => {
    const date = new Date(first)
    date.setDate(1 - lead + index)
    return { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate(), inMonth: date.getMonth() === first.getMonth() }
  })
}
