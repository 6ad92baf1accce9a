import { describe, expect, it } from "vitest"
import {
  calendarPage,
  datePartOrder,
  partsFromValue,
  stepPart,
  typeDigit,
  valueFromParts,
  type DatePartName,
} from "@/components/ui/date-field-parts"

describe("datePartOrder", () => {
  it.each([
    ["fr", ["day", "month", "year"]],
    ["zh-Hans", ["year", "month", "day"]],
    ["zh-Hant", ["year", "month", "day"]],
    ["en", ["month", "day", "year"]],
  ])("orders %s as its short date", (lang, order) => {
    expect(datePartOrder(lang, "date")).toStrictEqual(order)
    expect(datePartOrder(lang, "date-time")).toStrictEqual([...order, "hour", "minute"])
  })
})

describe("the value and the parts", () => {
  it.each<[string, string]>([
    ["2026-12-28", "date"],
    ["2026-12-28T09:05", "date-time"],
    ["0099-01-01", "date"],
  ])("reads %s back unchanged", (value, kind) => {
    expect(valueFromParts(partsFromValue(value), kind as "date" | "date-time")).toBe(value)
  })

  it("gives empty for no parts and none for some or a day past the month's end", () => {
    expect(valueFromParts({}, "date-time")).toBe("")
    expect(valueFromParts({ year: 2026, month: 12 }, "date")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 12, day: 28 }, "date-time")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 2, day: 29 }, "date")).toBeNull()
    expect(valueFromParts({ year: 2028, month: 2, day: 29 }, "date")).toBe("2028-02-29")
    expect(partsFromValue("")).toStrictEqual({})
  })
})

describe("typing digits", () => {
  const typeAll = (part: DatePartName, digits: string) => {
    let typed = ""
    let last = { value: 0, typed: "", full: false }
    for (const digit of digits) {
      last = typeDigit(part, typed, digit)
      typed = last.typed
    }
    return last
  }
  it.each<[DatePartName, string, number, boolean]>([
    ["day", "2", 2, false],
    ["day", "28", 28, true],
    ["day", "4", 4, true],
    ["month", "1", 1, false],
    ["month", "12", 12, true],
    ["month", "2", 2, true],
    ["month", "00", 1, true],
    ["year", "202", 202, false],
    ["year", "2026", 2026, true],
    ["hour", "23", 23, true],
    ["hour", "3", 3, true],
    ["minute", "07", 7, true],
  ])("%s from %s gives %i, full %s", (part, digits, value, full) => {
    expect(typeAll(part, digits)).toMatchObject({ value, full })
  })

  it("starts again when a digit would leave the range", () => {
    expect(typeDigit("month", "1", "5")).toStrictEqual({ value: 5, typed: "", full: true })
  })
})

describe("stepPart", () => {
  it("goes round within the range, from the start when empty, and stops at the year's ends", () => {
    expect(stepPart("month", 12, 1, 5)).toBe(1)
    expect(stepPart("minute", 0, -1, 5)).toBe(59)
    expect(stepPart("day", undefined, 1, 17)).toBe(17)
    expect(stepPart("year", 9999, 1, 2026)).toBe(9999)
  })
})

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
