import { describe, expect, it } from "vitest"
import { calendarPage } from "@/components/ui/calendar-page"

describe("calendarPage", () => {
  it("shows six weeks from the week's first day", () => {
    // December 2026 starts on a Tuesday.
    const sunday = calendarPage(2026, 12, 0)
    expect(sunday).toHaveLength(42)
    expect(sunday[0]).toStrictEqual({ year: 2026, month: 11, day: 29, inMonth: false })
    expect(sunday[2]).toStrictEqual({ year: 2026, month: 12, day: 1, inMonth: true })
    const monday = calendarPage(2026, 12, 1)
    expect(monday[0]).toStrictEqual({ year: 2026, month: 11, day: 30, inMonth: false })
    expect(monday[1].day).toBe(1)
  })
})
