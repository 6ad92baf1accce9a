// Runs in America/New_York: the night of 2026-03-08 comes an hour early.
import { act, renderHook } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { isSameLocalDay, useCurrentDay, useCurrentMinute } from "@/hooks/use-current-time"

afterEach(() => vi.useRealTimers())

// Local wall-clock time: year, month (1-12), day, hour, minute, second.
function startAt(...[year, month, day, hour, minute = 0, second = 0]: readonly number[]) {
  vi.useFakeTimers({ now: new Date(year, month - 1, day, hour, minute, second) })
}

describe("useCurrentDay", () => {
  it.each([
    ["an ordinary evening", [2026, 1, 14, 18, 30] as const, 5.5 * 3_600_000],
    ["the spring-forward day, 22 hours from 1 AM", [2026, 3, 8, 1, 0] as const, 22 * 3_600_000],
    ["the fall-back day, 24 hours from 1 AM", [2026, 11, 1, 1, 0] as const, 24 * 3_600_000],
  ])("keeps one value until the next local midnight on %s", (_name, start, untilMidnight) => {
    startAt(...start)
    const { result } = renderHook(() => useCurrentDay())
    const first = result.current
    act(() => vi.advanceTimersByTime(untilMidnight - 1))
    expect(result.current).toBe(first)
    act(() => vi.advanceTimersByTime(1))
    expect(result.current).not.toBe(first)
    expect([result.current.getDate(), result.current.getHours(), result.current.getMinutes()]).toEqual([
      first.getDate() + 1,
      0,
      0,
    ])
  })

  it("sets the next timer from the new value and clears it on unmount", () => {
    startAt(2026, 1, 14, 23, 59, 59)
    const { result, unmount } = renderHook(() => useCurrentDay())
    act(() => vi.advanceTimersByTime(1_000))
    expect(result.current.getDate()).toBe(15)
    // The midnight timer and the day check.
    expect(vi.getTimerCount()).toBe(2)
    unmount()
    expect(vi.getTimerCount()).toBe(0)
  })
})

describe("the day check", () => {
  it.each([
    ["the same day, a minute before midnight", [2026, 1, 14, 0, 0], [2026, 1, 14, 23, 59], true],
    ["the next day, a minute after midnight", [2026, 1, 14, 23, 59], [2026, 1, 15, 0, 1], false],
    ["the day before", [2026, 1, 15, 0, 15], [2026, 1, 14, 23, 45], false],
    ["the same date a month on", [2026, 1, 14, 12, 0], [2026, 2, 14, 12, 0], false],
    ["the same date a year on", [2026, 1, 14, 12, 0], [2027, 1, 14, 12, 0], false],
    ["the fall-back day, 25 hours long", [2026, 11, 1, 0, 0], [2026, 11, 1, 23, 59], true],
  ] as const)("takes %s for the same local day: %s", (_name, [y1, m1, d1, h1, n1], [y2, m2, d2, h2, n2], same) => {
    expect(isSameLocalDay(new Date(y1, m1 - 1, d1, h1, n1), new Date(y2, m2 - 1, d2, h2, n2))).toBe(same)
  })

  // The clock jumps while the timers wait: a suspend, or the clock set by hand.
  it.each([
    ["a day forward", [2026, 1, 15, 10, 0], 15],
    ["a day back", [2026, 1, 13, 10, 0], 13],
    ["three days forward", [2026, 1, 17, 10, 0], 17],
  ] as const)("notices the clock moved %s within a minute", (_name, [year, month, day, hour, minute], shown) => {
    startAt(2026, 1, 14, 10, 0)
    const { result } = renderHook(() => useCurrentDay())
    act(() => vi.setSystemTime(new Date(year, month - 1, day, hour, minute)))
    act(() => vi.advanceTimersByTime(59_999))
    expect(result.current.getDate()).toBe(14)
    act(() => vi.advanceTimersByTime(1))
    expect(result.current.getDate()).toBe(shown)
  })

  it.each([
    ["the window gaining the focus", () => window.dispatchEvent(new Event("focus"))],
    ["the window showing", () => document.dispatchEvent(new Event("visibilitychange"))],
  ])("notices a new day at once on %s, and keeps its value on the same day", (_name, notify) => {
    startAt(2026, 1, 14, 23, 45)
    const { result } = renderHook(() => useCurrentDay())
    const first = result.current
    act(() => vi.setSystemTime(new Date(2026, 0, 14, 23, 50)))
    act(notify)
    expect(result.current).toBe(first)
    // 23:45 to 00:15 while asleep: the midnight timer has not fired yet.
    act(() => vi.setSystemTime(new Date(2026, 0, 15, 0, 15)))
    act(notify)
    expect([result.current.getDate(), result.current.getHours(), result.current.getMinutes()]).toEqual([15, 0, 15])
  })
})

describe("useCurrentMinute", () => {
  it("renews at each minute boundary and not in between", () => {
    startAt(2026, 1, 14, 17, 45, 30)
    const { result } = renderHook(() => useCurrentMinute())
    const first = result.current
    act(() => vi.advanceTimersByTime(29_999))
    expect(result.current).toBe(first)
    act(() => vi.advanceTimersByTime(1))
    expect(result.current.getMinutes()).toBe(46)
    const second = result.current
    act(() => vi.advanceTimersByTime(59_999))
    expect(result.current).toBe(second)
    act(() => vi.advanceTimersByTime(1))
    expect(result.current.getMinutes()).toBe(47)
  })

  it("counts from the later moment after a late timer", () => {
    startAt(2026, 1, 14, 17, 45, 0)
    const { result } = renderHook(() => useCurrentMinute())
    // The machine sleeps through several boundaries: the clock jumps while the timer waits,
    // and the timer fires at 17:50:20.
    act(() => {
      vi.setSystemTime(new Date(2026, 0, 14, 17, 49, 20))
      vi.advanceTimersByTime(60_000)
    })
    expect(result.current.getMinutes()).toBe(50)
    act(() => vi.advanceTimersByTime(39_999))
    expect(result.current.getMinutes()).toBe(50)
    act(() => vi.advanceTimersByTime(1))
    expect(result.current.getMinutes()).toBe(51)
  })
})
