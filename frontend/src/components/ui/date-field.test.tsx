import { fireEvent, render, screen } from "@testing-library/react"
import { useState } from "react"
import { describe, expect, it, vi } from "vitest"
import { DateField } from "@/components/ui/date-field"
import type { DateFieldKind } from "@/components/ui/date-field-parts"

function Field({
  lang,
  kind = "date",
  weekStartsOn = 0,
  initial = "",
  onPartial = () => {},
}: {
  lang: string
  kind?: DateFieldKind
  weekStartsOn?: number
  initial?: string
  onPartial?: (partial: boolean) => void
}) {
  const [value, setValue] = useState(initial)
  return (
    <>
      <DateField kind={kind} lang={lang} weekStartsOn={weekStartsOn} aria-label="Start date" value={value} onValueChange={setValue} onPartialChange={onPartial} emptyLabel="No date" />
      <output>{value}</output>
    </>
  )
}

const type = (digits: string) => {
  for (const key of digits) fireEvent.keyDown(document.activeElement!, { key })
}
const press = (key: string) => fireEvent.keyDown(document.activeElement!, { key })
// The parts as shown, separators and all, with the blanks as spaces.
const shown = () => document.querySelector("[data-slot=date-field-parts]")!.textContent.replaceAll("\u00a0", " ")
const value = () => screen.getByRole("status").textContent

describe("DateField", () => {
  it.each([
    ["fr", "28122026", ["jour", "mois", "année"]],
    ["zh-Hans", "20261228", ["年", "月", "日"]],
    ["en", "12282026", ["month", "day", "year"]],
  ])("takes the digits of %s in its short date's order", (lang, digits, names) => {
    render(<Field lang={lang} />)
    expect(screen.getAllByRole("spinbutton").map((part) => part.getAttribute("aria-label"))).toStrictEqual(names)
    screen.getAllByRole("spinbutton")[0].focus()
    type(digits)
    expect(screen.getByRole("status").textContent).toBe("2026-12-28")
  })

  it("shows its empty text until a part is set, reports a partial date and sends nothing for it", () => {
    const partial = vi.fn()
    render(<Field lang="en" onPartial={partial} />)
    const group = screen.getByRole("group", { name: "Start date" })
    expect(group.dataset.state).toBe("empty")
    expect(group.querySelector("[data-slot=date-field-empty]")?.textContent).toBe("No date")
    screen.getAllByRole("spinbutton")[0].focus()
    type("12")
    expect(group.dataset.state).toBe("partial")
    expect(group.querySelector("[data-slot=date-field-empty]")).toBeNull()
    expect(screen.getAllByRole("spinbutton")[1].getAttribute("aria-invalid")).toBe("true")
    expect(partial).toHaveBeenLastCalledWith(true)
    expect(screen.getByRole("status").textContent).toBe("")
    type("282026")
    expect(partial).toHaveBeenLastCalledWith(false)
    expect(screen.getByRole("status").textContent).toBe("2026-12-28")
  })

  it("focuses its first empty part on a press outside the parts", () => {
    render(<Field lang="en" />)
    const group = screen.getByRole("group", { name: "Start date" })
    fireEvent.mouseDown(group)
    expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "month" }))
    type("12")
    fireEvent.mouseDown(group)
    expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "day" }))
  })

  it("opens a calendar page that starts its weeks where asked and picks a day", () => {
    render(<Field lang="fr" weekStartsOn={1} initial="2026-12-28" />)
    fireEvent.click(screen.getByRole("button", { name: "Start date" }))
    const days = [...document.querySelectorAll<HTMLButtonElement>("[data-slot=date-field-calendar] [data-day]")]
    expect(days[0].dataset.day).toBe("2026-11-30")
    expect(days.find((day) => day.getAttribute("aria-pressed") === "true")?.dataset.day).toBe("2026-12-28")
    fireEvent.click(days.find((day) => day.dataset.day === "2026-12-03")!)
    expect(screen.getByRole("status").textContent).toBe("2026-12-03")
    expect(document.querySelector("[data-slot=date-field-calendar]")).toBeNull()
  })

  it.each([
    ["en", "122820260230p", ["month", "day", "year", "hour", "minute", "AM/PM"], "12/28/2026 2:30 PM"],
    ["fr", "281220261430", ["jour", "mois", "année", "heure", "minute"], "28/12/2026 14:30"],
    ["zh-Hant", "202612281430", ["年", "月", "日", "小時", "分鐘"], "2026/12/28 14:30"],
  ])("writes the time of %s in its short time form", (lang, keys, names, text) => {
    render(<Field lang={lang} kind="date-time" />)
    expect(screen.getAllByRole("spinbutton").map((part) => part.getAttribute("aria-label"))).toStrictEqual(names)
    screen.getAllByRole("spinbutton")[0].focus()
    type(keys)
    expect(value()).toBe("2026-12-28T14:30")
    expect(shown()).toBe(text)
  })

  // Typed into the English hour, minute and half of the day, after the date.
  it.each([
    ["9", "05", "a", "9:05 AM", "09:05"],
    ["09", "05", "p", "9:05 PM", "21:05"],
    ["12", "00", "a", "12:00 AM", "00:00"],
    ["12", "00", "p", "12:00 PM", "12:00"],
    ["1", "59", "A", "1:59 AM", "01:59"],
    ["11", "59", "P", "11:59 PM", "23:59"],
  ])("takes the English hour %s, minute %s and %s as %s", (hour, minute, half, text, time) => {
    render(<Field lang="en" kind="date-time" />)
    screen.getByRole("spinbutton", { name: "month" }).focus()
    type("12282026")
    expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "hour" }))
    type(hour)
    // A lone "1" may yet become 10, 11 or 12: the hour waits for another digit, and is left by hand.
    if (hour === "1") {
      expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "hour" }))
      press("ArrowRight")
    }
    expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "minute" }))
    type(minute)
    expect(document.activeElement).toBe(screen.getByRole("spinbutton", { name: "AM/PM" }))
    press(half)
    expect(shown()).toBe(`12/28/2026 ${text}`)
    expect(value()).toBe(`2026-12-28T${time}`)
  })

  it("toggles the half of the day with the arrows, clears it and sets it with a letter", () => {
    const partial = vi.fn()
    render(<Field lang="en" kind="date-time" initial="2026-12-28T11:30" onPartial={partial} />)
    const half = screen.getByRole("spinbutton", { name: "AM/PM" })
    expect(half.getAttribute("aria-valuetext")).toBe("AM")
    half.focus()
    press("ArrowUp")
    expect([shown(), value()]).toStrictEqual(["12/28/2026 11:30 PM", "2026-12-28T23:30"])
    press("ArrowDown")
    expect([shown(), value()]).toStrictEqual(["12/28/2026 11:30 AM", "2026-12-28T11:30"])
    // Digits do nothing here.
    press("7")
    expect(value()).toBe("2026-12-28T11:30")
    press("Backspace")
    expect(shown()).toBe("12/28/2026 11:30 --")
    expect(value()).toBe("")
    expect(partial).toHaveBeenLastCalledWith(true)
    press("p")
    expect(value()).toBe("2026-12-28T23:30")
    expect(partial).toHaveBeenLastCalledWith(false)
  })

  it("is empty once every part, the half of the day too, is cleared", () => {
    render(<Field lang="en" kind="date-time" initial="2026-12-28T00:15" />)
    const group = screen.getByRole("group", { name: "Start date" })
    expect(shown()).toBe("12/28/2026 12:15 AM")
    for (const name of ["month", "day", "year", "hour", "minute"])
      fireEvent.keyDown(screen.getByRole("spinbutton", { name }), { key: "Delete" })
    expect(group.dataset.state).toBe("partial")
    fireEvent.keyDown(screen.getByRole("spinbutton", { name: "AM/PM" }), { key: "Delete" })
    expect(group.dataset.state).toBe("empty")
    expect(value()).toBe("")
  })

  it.each([
    ["month", "2026-01-28T09:05", "01/28/2026 9:05 AM"],
    ["day", "2026-12-01T09:05", "12/01/2026 9:05 AM"],
    ["hour", "2026-12-28T01:05", "12/28/2026 1:05 AM"],
  ])("gives a %s left at a lone 0 its lowest value", (name, time, text) => {
    render(<Field lang="en" kind="date-time" initial="2026-12-28T09:05" />)
    const part = screen.getByRole("spinbutton", { name })
    part.focus()
    press("0")
    expect(document.activeElement).toBe(part)
    press("ArrowRight")
    expect(shown()).toBe(text)
    expect(value()).toBe(time)
  })

  it("keeps its time when the language changes, on the new language's clock", () => {
    const field = (lang: string) => (
      <DateField kind="date-time" lang={lang} weekStartsOn={0} aria-label="Due" value="2026-12-28T14:30" onValueChange={() => {}} />
    )
    const { rerender } = render(field("en"))
    expect(shown()).toBe("12/28/2026 2:30 PM")
    rerender(field("fr"))
    expect(shown()).toBe("28/12/2026 14:30")
    expect(screen.getByRole("group", { name: "Due" }).dataset.state).toBe("set")
    rerender(field("en"))
    expect(shown()).toBe("12/28/2026 2:30 PM")
  })
})
