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

// One pending timer per mounted component. The delay counts from the captured moment, so the
// timer fires at or just after the boundary; a late timer (sleep, throttling) simply captures
// the later moment and counts the next delay from there.
function useTickingMoment(nextBoundary: (moment: Date) => Date): Date {
  const [moment, setMoment] = useState(() => new Date())
  useEffect(() => {
    const delay = Math.max(0, nextBoundary(moment).getTime() - moment.getTime())
    const timer = setTimeout(() => setMoment(new Date()), delay)
    return () => clearTimeout(timer)
  }, [moment, nextBoundary])
  return moment
}

export function useCurrentDay(): Date {
  return useTickingMoment(nextLocalMidnight)
}

export function useCurrentMinute(): Date {
  return useTickingMoment(nextMinuteBoundary)
}
