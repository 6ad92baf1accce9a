import { describe, expect, it } from "vitest"
import { isValidDateTime, localDate, readInputValue } from "@/lib/calendar-date"

describe("calendar dates", () => {
  it.each([
    ["the last day of a month", { year: 2026, month: 1, day: 31 }, true],
    ["a day past a month's end", { year: 2026, month: 4, day: 31 }, false],
    ["February 29 of a leap year", { year: 2028, month: 2, day: 29 }, true],
    ["February 29 of a common year", { year: 2026, month: 2, day: 29 }, false],
    ["February 29 of a century that is no leap year", { year: 1900, month: 2, day: 29 }, false],
    ["February 29 of year 4, not 1904", { year: 4, month: 2, day: 29 }, true],
    ["February 29 of year 0, a leap year unlike 1900", { year: 0, month: 2, day: 29 }, true],
    ["February 29 of year 100, not 2000", { year: 100, month: 2, day: 29 }, false],
    ["month 0", { year: 2026, month: 0, day: 1 }, false],
    ["month 13", { year: 2026, month: 13, day: 1 }, false],
    ["day 0", { year: 2026, month: 1, day: 0 }, false],
    ["the last minute of a day", { year: 2026, month: 1, day: 14, hour: 23, minute: 59 }, true],
    ["hour 24", { year: 2026, month: 1, day: 14, hour: 24, minute: 0 }, false],
    ["minute 60", { year: 2026, month: 1, day: 14, hour: 9, minute: 60 }, false],
  ])("judges %s", (_name, value, valid) => {
    expect(isValidDateTime(value)).toBe(valid)
  })

  it("keeps the years 0 to 99 and carries days past the month's end into the next", () => {
    const date = localDate(99, 12, 32, 8, 30)
    expect([date.getFullYear(), date.getMonth() + 1, date.getDate(), date.getHours(), date.getMinutes()]).toStrictEqual([100, 1, 1, 8, 30])
    expect(localDate(12, 3, 4).getFullYear()).toBe(12)
  })

  it.each([
    ["2026-12-28", { year: 2026, month: 12, day: 28 }],
    ["0012-02-30T25:61", { year: 12, month: 2, day: 30, hour: 25, minute: 61 }],
    ["2026-12-28T", null],
    ["2026-1-28", null],
    ["2026-12-28 14:30", null],
    ["", null],
  ])("reads the input value %j as its numbers, unchecked", (text, numbers) => {
    expect(readInputValue(text)).toStrictEqual(numbers)
  })
})
