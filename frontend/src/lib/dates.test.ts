// Runs in America/New_York (vite.config.ts): 2026-03-08 is 23 hours long, 2026-11-01 25.
import { afterEach, describe, expect, it } from "vitest"
import { translatorFor } from "@/i18n/text-resources"
import {
  atEndOfDay,
  defaultDueInputValue,
  endOfDayDueAt,
  formatDueLabel,
  formatLocalDateTime,
  formatTimestamp,
  hasDueTime,
  localDayRange,
  orderDateRange,
  parseDueInputValue,
  setDateLocale,
  toDateInputValue,
  toDueInputValue,
  toUnixSeconds,
  type DueDateLabels,
} from "@/lib/dates"
import type { Locale } from "@/lib/locale"

afterEach(() => setDateLocale("en"))

function local(year: number, month: number, day: number, hour = 0, minute = 0, second = 0): Date {
  return new Date(year, month - 1, day, hour, minute, second)
}

function labelsFor(locale: Locale): DueDateLabels {
  const t = translatorFor(locale, "tasks")
  return {
    today: t("collection.display.dueDateLabels.today"),
    outOfRange: t("collection.display.dueDateLabels.outOfRange"),
    lastWeekday: (weekday) => t("collection.display.dueDateLabels.lastWeekday", { weekday }),
    nextWeekday: (weekday) => t("collection.display.dueDateLabels.nextWeekday", { weekday }),
  }
}

describe("formatDueLabel", () => {
  // Today is Wednesday 2026-01-14 at noon.
  const now = local(2026, 1, 14, 12)
  it.each([
    ["en", local(2026, 1, 14, 23, 59), "Today"],
    ["en", local(2026, 1, 14, 23, 59, 30), "Today"],
    ["en", local(2026, 1, 14, 14, 30), "2:30 PM"],
    ["en", local(2026, 1, 14, 0, 0), "12:00 AM"],
    ["en", local(2026, 1, 11, 23, 59), "Sunday"],
    ["en", local(2026, 1, 12, 10, 0), "Monday 10:00 AM"],
    ["en", local(2026, 1, 9, 9, 0), "Last Friday 9:00 AM"],
    ["en", local(2026, 1, 4, 23, 59), "Last Sunday"],
    ["en", local(2026, 1, 3, 23, 59), "01/03/2026"],
    ["en", local(2026, 1, 20, 23, 59), "Next Tuesday"],
    ["en", local(2026, 1, 24, 23, 59), "Next Saturday"],
    ["en", local(2026, 1, 25, 23, 59), "01/25/2026"],
    ["en", local(2026, 2, 4, 9, 0), "02/04/2026 9:00 AM"],
    ["en", local(2026, 1, 29, 23, 59), "01/29/2026"],
    ["fr", local(2026, 1, 11, 23, 59), "dimanche dernier"],
    ["fr", local(2026, 1, 19, 8, 5), "lundi prochain 08:05"],
    ["fr", local(2026, 1, 29, 23, 59), "29/01/2026"],
    ["zh-Hans", local(2026, 1, 9, 9, 0), "上星期五 09:00"],
    ["zh-Hans", local(2026, 1, 11, 23, 59), "上星期日"],
    ["zh-Hant", local(2026, 1, 11, 23, 59), "星期日"],
    ["zh-Hant", local(2026, 1, 20, 23, 59), "下星期二"],
    ["zh-Hant", local(2026, 1, 29, 14, 0), "2026/01/29 14:00"],
  ] as const)("%s: %s gives %j", (locale, due, label) => {
    setDateLocale(locale)
    expect(formatDueLabel(toUnixSeconds(due), now, labelsFor(locale))).toBe(label)
  })

  // The back end stores any 64-bit count of seconds; a Date holds 8.64e12 s either side of 1970.
  it.each([
    ["en", 2 ** 63 - 1, "Date out of range"],
    ["fr", -(2 ** 63), "Date hors limites"],
    ["zh-Hans", 8.64e12 + 1, "日期超出范围"],
    ["zh-Hant", -8.64e12 - 1, "日期超出範圍"],
  ] as const)("%s: the instant %d beyond any date gives %j", (locale, dueAt, label) => {
    setDateLocale(locale)
    expect(formatDueLabel(dueAt, now, labelsFor(locale))).toBe(label)
  })

  it("labels the last instants a date holds as dates", () => {
    expect(formatDueLabel(8.64e12, now, labelsFor("en"))).toMatch(/^09\/1[23]\/275760/)
    expect(formatDueLabel(-8.64e12, now, labelsFor("en"))).not.toBe("Date out of range")
  })
})

describe("localDayRange", () => {
  it.each([
    ["an ordinary day", local(2026, 1, 14, 15, 45), 1768366800, 1768453200],
    ["the spring-forward day (23 hours)", local(2026, 3, 8, 12), 1772946000, 1773028800],
    ["the fall-back day (25 hours)", local(2026, 11, 1, 23, 30), 1793505600, 1793595600],
  ])("spans %s from midnight to midnight", (_name, date, start, end) => {
    expect(localDayRange(date)).toEqual({ start, end })
  })
})

describe("due instants and input values", () => {
  it("puts the default due instant at 23:59:00 local of the same day", () => {
    const afternoon = local(2026, 1, 14, 16, 20, 33)
    expect(endOfDayDueAt(afternoon)).toBe(1768453140)
    expect(atEndOfDay(afternoon)).toEqual(local(2026, 1, 14, 23, 59))
    expect(defaultDueInputValue(afternoon)).toBe("2026-01-14T23:59")
  })

  it("drops seconds when writing a due input value and reads it back with seconds 0", () => {
    const withSeconds = toUnixSeconds(local(2026, 1, 14, 14, 30, 45))
    expect(toDueInputValue(withSeconds)).toBe("2026-01-14T14:30")
    expect(parseDueInputValue(toDueInputValue(withSeconds))).toBe(1768419000)
  })

  it.each([
    ["2026-01-14T14:30", 1768419000],
    ["2026-03-08T01:59", 1772953140],
    // inside the spring-forward gap: moved on by the hour the clock skipped
    ["2026-03-08T02:30", 1772955000],
  ])("reads %s as local time", (text, seconds) => {
    expect(parseDueInputValue(text)).toBe(seconds)
  })

  it("gives an instant beyond any date no field value", () => {
    expect(toDueInputValue(2 ** 63 - 1)).toBe("")
    expect(toDueInputValue(-(2 ** 63))).toBe("")
  })

  it("reads the empty field as no due instant", () => {
    expect(parseDueInputValue("")).toBeNull()
  })

  it.each(["2026-1-14T14:30", "2026-01-14 14:30", "2026-02-30T10:00", "2026-13-01T10:00", "2026-01-14T24:00", "soon"])(
    "refuses %j instead of losing the date",
    (text) => {
      expect(() => parseDueInputValue(text)).toThrow(RangeError)
    },
  )

  it("counts 23:59 whatever the seconds as no time of day", () => {
    expect(hasDueTime(local(2026, 1, 14, 23, 59, 59))).toBe(false)
    expect(hasDueTime(local(2026, 1, 14, 23, 58))).toBe(true)
    expect(hasDueTime(local(2026, 1, 14, 0, 0))).toBe(true)
  })
})

describe("date texts", () => {
  const seconds = toUnixSeconds(local(2026, 12, 14, 17, 45))
  it.each([
    ["en", "12/14/2026 5:45 PM"],
    ["fr", "14/12/2026 17:45"],
    ["zh-Hans", "2026/12/14 17:45"],
    ["zh-Hant", "2026/12/14 17:45"],
  ] as const)("%s writes the date and short time as %j", (locale, text) => {
    setDateLocale(locale)
    expect(formatTimestamp(seconds)).toBe(text)
    expect(formatLocalDateTime(local(2026, 12, 14, 17, 45))).toBe(text)
  })

  it("writes input dates with ASCII digits in every language", () => {
    setDateLocale("zh-Hans")
    expect(toDateInputValue(local(2026, 3, 8, 23, 30))).toBe("2026-03-08")
  })

  it("rounds milliseconds down to whole seconds", () => {
    expect(toUnixSeconds(new Date(1768419000999))).toBe(1768419000)
    expect(toUnixSeconds(new Date(-1500))).toBe(-2)
  })
})

describe("orderDateRange", () => {
  it.each([
    [{ start: "2026-02-01", end: "2026-01-01" }, { start: "2026-01-01", end: "2026-02-01" }],
    [{ start: "2026-01-01", end: "2026-02-01" }, { start: "2026-01-01", end: "2026-02-01" }],
    [{ start: "2026-01-05", end: "2026-01-05" }, { start: "2026-01-05", end: "2026-01-05" }],
    [{ start: "2026-02-01", end: "" }, { start: "2026-02-01", end: "" }],
    [{ start: "", end: "2026-01-01" }, { start: "", end: "2026-01-01" }],
  ])("orders %j as %j", (range, ordered) => {
    expect(orderDateRange(range)).toEqual(ordered)
  })
})
