// Runs in America/New_York: the night of 2026-03-08 comes an hour early.
import { act, renderHook } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { useCurrentDay, useCurrentMinute } from "@/hooks/use-current-time"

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
    expect(vi.getTimerCount()).toBe(1)
    unmount()
    expect(vi.getTimerCount()).toBe(0)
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
