// Clock hooks: a component re-renders just after each local midnight (useCurrentDay) or each
// minute boundary (useCurrentMinute) with a new Date, and keeps the same Date in between, so
// values computed from it change only when the day or the minute does.
import dayjs from "dayjs"
import { useEffect, useState } from "react"

export function nextLocalMidnight(moment: Date): Date {
  return dayjs(moment).add(1, "day").startOf("day").toDate()
}

export function nextMinuteBoundary(moment: Date): Date {
  return dayjs(moment).add(1, "minute").startOf("minute").toDate()
}

// Whether two moments fall on one local calendar day, in the time zone in force now.
export function isSameLocalDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
}

// How often the day is checked besides its midnight timer.
export const dayCheckIntervalMs = 60_000

// One pending timer per mounted component. The delay counts from the captured moment, so the
// timer fires at or just after the boundary; a late timer (sleep, throttling) simply captures
// the later moment and counts the next delay from there.
function useTickingMoment(nextBoundary: (moment: Date) => Date): [Date, (moment: Date) => void] {
  const [moment, setMoment] = useState(() => new Date())
  useEffect(() => {
    const delay = Math.max(0, nextBoundary(moment).getTime() - moment.getTime())
    const timer = setTimeout(() => setMoment(new Date()), delay)
    return () => clearTimeout(timer)
  }, [moment, nextBoundary])
  return [moment, setMoment]
}

// The midnight timer waits in the machine's running time, which stands still while it is
// suspended and knows nothing of a clock or time-zone change. So the day is also checked when
// the window shows or gains the focus and once a minute; a new local day, later or earlier,
// renews the value as midnight does.
export function useCurrentDay(): Date {
  const [moment, setMoment] = useTickingMoment(nextLocalMidnight)
  useEffect(() => {
    const check = () => {
      const now = new Date()
      if (!isSameLocalDay(now, moment)) setMoment(now)
    }
    const interval = setInterval(check, dayCheckIntervalMs)
    window.addEventListener("focus", check)
    document.addEventListener("visibilitychange", check)
    return () => {
      clearInterval(interval)
      window.removeEventListener("focus", check)
      document.removeEventListener("visibilitychange", check)
    }
  }, [moment, setMoment])
  return moment
}

export function useCurrentMinute(): Date {
  return useTickingMoment(nextMinuteBoundary)[0]
}
