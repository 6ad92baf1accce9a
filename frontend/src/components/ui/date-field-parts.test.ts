import { describe, expect, it } from "vitest"
import {
  datePartOrder,
  dayPeriodOfKey,
  partsFromValue,
  partsOnClock,
  partText,
  stepPart,
  typeDigit,
  valueFromParts,
  type DatePartName,
} from "@/components/ui/date-field-parts"

describe("datePartOrder", () => {
  it.each([
    ["fr", ["day", "month", "year"], ["hour", "minute"]],
    ["zh-Hans", ["year", "month", "day"], ["hour", "minute"]],
    ["zh-Hant", ["year", "month", "day"], ["hour", "minute"]],
    ["en", ["month", "day", "year"], ["hour12", "minute", "dayPeriod"]],
  ])("orders %s as its short date and time", (lang, order, time) => {
    expect(datePartOrder(lang, "date")).toStrictEqual(order)
    expect(datePartOrder(lang, "date-time")).toStrictEqual([...order, ...time])
  })
})

describe("the value and the parts", () => {
  it.each<[string, string]>([
    ["2026-12-28", "date"],
    ["2026-12-28T09:05", "date-time"],
    ["2026-12-28T00:00", "date-time"],
    ["2026-12-28T12:00", "date-time"],
    ["2026-12-28T23:59", "date-time"],
    ["0099-01-01", "date"],
  ])("reads %s back unchanged in every language", (value, kind) => {
    for (const lang of ["en", "fr", "zh-Hans", "zh-Hant"])
      expect(valueFromParts(partsFromValue(value, lang), kind as "date" | "date-time", lang)).toBe(value)
  })

  // The English time as the 12-hour hour and the half of the day, 0 AM and 1 PM.
  it.each([
    ["00:00", 12, 0],
    ["00:30", 12, 0],
    ["01:05", 1, 0],
    ["11:59", 11, 0],
    ["12:00", 12, 1],
    ["12:59", 12, 1],
    ["13:00", 1, 1],
    ["23:59", 11, 1],
  ])("writes %s in English as hour %i of half %i and the French hour as it is", (time, hour12, dayPeriod) => {
    const date = { year: 2026, month: 12, day: 28 }
    const minute = Number(time.slice(3))
    expect(partsFromValue(`2026-12-28T${time}`, "en")).toStrictEqual({ ...date, hour12, minute, dayPeriod })
    expect(partsFromValue(`2026-12-28T${time}`, "fr")).toStrictEqual({ ...date, hour: Number(time.slice(0, 2)), minute })
    expect(valueFromParts({ ...date, hour12, minute, dayPeriod }, "date-time", "en")).toBe(`2026-12-28T${time}`)
  })

  it("gives empty for no parts and none for some or a day past the month's end", () => {
    expect(valueFromParts({}, "date-time", "en")).toBe("")
    expect(valueFromParts({ year: 2026, month: 12 }, "date", "en")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 12, day: 28 }, "date-time", "fr")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 2, day: 29 }, "date", "fr")).toBeNull()
    expect(valueFromParts({ year: 2028, month: 2, day: 29 }, "date", "zh-Hans")).toBe("2028-02-29")
    // A lone "0" still being typed is no month, day, year or 12-hour hour.
    expect(valueFromParts({ year: 2026, month: 0, day: 28 }, "date", "en")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 12, day: 0 }, "date", "fr")).toBeNull()
    expect(valueFromParts({ year: 0, month: 12, day: 28 }, "date", "zh-Hant")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 12, day: 28, hour12: 0, minute: 30, dayPeriod: 1 }, "date-time", "en")).toBeNull()
    expect(valueFromParts({ year: 2026, month: 12, day: 28, hour: 0, minute: 0 }, "date-time", "fr")).toBe("2026-12-28T00:00")
    expect(partsFromValue("", "en")).toStrictEqual({})
  })

  it("gives none for an English time without its half of the day, or the half alone", () => {
    const date = { year: 2026, month: 12, day: 28 }
    expect(valueFromParts({ ...date, hour12: 2, minute: 30 }, "date-time", "en")).toBeNull()
    expect(valueFromParts({ ...date, minute: 30, dayPeriod: 1 }, "date-time", "en")).toBeNull()
    expect(valueFromParts({ dayPeriod: 1 }, "date-time", "en")).toBeNull()
    // A 24-hour hour is not an English one.
    expect(valueFromParts({ ...date, hour: 14, minute: 30 }, "date-time", "en")).toBeNull()
  })

  it("moves the time to the language's clock, keeping what is set and no hour from half of it", () => {
    const date = { year: 2026, month: 12, day: 28, minute: 30 }
    expect(partsOnClock({ ...date, hour: 0 }, "en")).toStrictEqual({ ...date, hour12: 12, dayPeriod: 0 })
    expect(partsOnClock({ ...date, hour12: 12, dayPeriod: 1 }, "fr")).toStrictEqual({ ...date, hour: 12 })
    expect(partsOnClock({ ...date, hour12: 2 }, "zh-Hant")).toStrictEqual(date)
    expect(partsOnClock({ dayPeriod: 1 }, "fr")).toStrictEqual({})
    expect(partsOnClock({ ...date, hour12: 2 }, "en")).toStrictEqual({ ...date, hour12: 2 })
    expect(partsOnClock({ ...date, hour: 9 }, "fr")).toStrictEqual({ ...date, hour: 9 })
  })

  it.each<[DatePartName, number, string]>([
    ["hour12", 9, "9"],
    ["hour12", 12, "12"],
    ["hour", 9, "09"],
    ["month", 3, "03"],
    ["dayPeriod", 0, "AM"],
    ["dayPeriod", 1, "PM"],
  ])("shows %s %i as %s", (part, value, text) => {
    expect(partText(part, value)).toBe(text)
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
    ["hour12", "9", 9, true],
    ["hour12", "09", 9, true],
    ["hour12", "1", 1, false],
    ["hour12", "12", 12, true],
    ["hour12", "2", 2, true],
    ["hour12", "00", 1, true],
    ["minute", "07", 7, true],
  ])("%s from %s gives %i, full %s", (part, digits, value, full) => {
    expect(typeAll(part, digits)).toMatchObject({ value, full })
  })

  it("starts again when a digit would leave the range", () => {
    expect(typeDigit("month", "1", "5")).toStrictEqual({ value: 5, typed: "", full: true })
    expect(typeDigit("hour12", "1", "3")).toStrictEqual({ value: 3, typed: "", full: true })
  })

  it.each([
    ["a", 0],
    ["A", 0],
    ["p", 1],
    ["P", 1],
    ["m", undefined],
    ["1", undefined],
  ])("sets the half of the day from %s", (key, dayPeriod) => {
    expect(dayPeriodOfKey(key)).toBe(dayPeriod)
  })
})

describe("stepPart", () => {
  it("goes round within the range, from the start when empty, and stops at the year's ends", () => {
    expect(stepPart("month", 12, 1, 5)).toBe(1)
    expect(stepPart("minute", 0, -1, 5)).toBe(59)
    expect(stepPart("day", undefined, 1, 17)).toBe(17)
    expect(stepPart("year", 9999, 1, 2026)).toBe(9999)
  })

  it("goes round the 12-hour hour without changing the half, and toggles the half", () => {
    expect(stepPart("hour12", 12, 1, 5)).toBe(1)
    expect(stepPart("hour12", 1, -1, 5)).toBe(12)
    expect(stepPart("hour12", 11, 1, 5)).toBe(12)
    expect(stepPart("dayPeriod", 0, 1, 0)).toBe(1)
    expect(stepPart("dayPeriod", 1, 1, 0)).toBe(0)
    expect(stepPart("dayPeriod", 0, -1, 0)).toBe(1)
    expect(stepPart("dayPeriod", undefined, -1, 1)).toBe(1)
  })
})
