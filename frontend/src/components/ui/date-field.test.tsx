import { fireEvent, render, screen } from "@testing-library/react"
import { useState } from "react"
import { describe, expect, it, vi } from "vitest"
import { DateField } from "@/components/ui/date-field"

function Field({ lang, weekStartsOn = 0, initial = "", onPartial = () => {} }: { lang: string; weekStartsOn?: number; initial?: string; onPartial?: (partial: boolean) => void }) {
  const [value, setValue] = useState(initial)
  return (
    <>
      <DateField kind="date" lang={lang} weekStartsOn={weekStartsOn} aria-label="Start date" value={value} onValueChange={setValue} onPartialChange={onPartial} emptyLabel="No date" />
      <output>{value}</output>
    </>
  )
}

const type = (digits: string) => {
  for (const key of digits) fireEvent.keyDown(document.activeElement!, { key })
}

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
})
