import { act, fireEvent, render, screen } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { AppIcon, type AppIconProps } from "@/components/app-icon"
import { setMatchingMediaQueries } from "@/test/media-queries"

afterEach(() => vi.useRealTimers())

let drawn = 0
function icon(props: AppIconProps = {}) {
  const testId = `icon-${++drawn}`
  render(<AppIcon data-testid={testId} {...props} />)
  return screen.getByTestId(testId)
}

const phase = (element: Element) => element.getAttribute("data-celebration-phase")

describe("the celebration", () => {
  it("runs striking, fading, celebrated after a click once the day is complete", () => {
    vi.useFakeTimers()
    const element = icon({ isMyDayComplete: true })
    expect(phase(element)).toBe("idle")
    fireEvent.click(element)
    expect(phase(element)).toBe("striking")
    act(() => vi.advanceTimersByTime(219))
    expect(phase(element)).toBe("striking")
    act(() => vi.advanceTimersByTime(1))
    expect(phase(element)).toBe("fading")
    act(() => vi.advanceTimersByTime(180))
    expect(phase(element)).toBe("celebrated")
    expect(element.getAttribute("data-celebrated")).toBe("true")
    fireEvent.click(element)
    act(() => vi.advanceTimersByTime(1000))
    expect(phase(element)).toBe("celebrated")
  })

  it("does nothing while the day is not complete", () => {
    const element = icon()
    fireEvent.click(element)
    fireEvent.pointerDown(element)
    expect(phase(element)).toBe("idle")
  })

  it("ignores clicks during a celebration and finishes it when the day stops being complete", () => {
    vi.useFakeTimers()
    const { rerender } = render(<AppIcon data-testid="icon" isMyDayComplete />)
    const element = screen.getByTestId("icon")
    fireEvent.click(element)
    act(() => vi.advanceTimersByTime(100))
    fireEvent.click(element)
    rerender(<AppIcon data-testid="icon" isMyDayComplete={false} />)
    act(() => vi.advanceTimersByTime(120))
    act(() => vi.advanceTimersByTime(180))
    expect(phase(element)).toBe("celebrated")
    rerender(<AppIcon data-testid="icon" isMyDayComplete />)
    expect(phase(element)).toBe("celebrated")
  })

  it("starts on pointer-down only when asked, even if the default was prevented", () => {
    const plain = icon({ isMyDayComplete: true })
    fireEvent.pointerDown(plain)
    expect(phase(plain)).toBe("idle")
    const pressed = icon({ isMyDayComplete: true, enablePointerDownCelebration: true, onPointerDown: (e) => e.preventDefault() })
    fireEvent.pointerDown(pressed)
    expect(phase(pressed)).toBe("striking")
  })

  it("calls the caller's click handler first and respects its prevented default", () => {
    const calls: string[] = []
    const element = icon({ isMyDayComplete: true, onClick: (e) => (calls.push("caller"), e.preventDefault()) })
    fireEvent.click(element)
    expect(calls).toEqual(["caller"])
    expect(phase(element)).toBe("idle")
  })

  it("passes through every phase at once with reduced motion", () => {
    vi.useFakeTimers()
    setMatchingMediaQueries(["(prefers-reduced-motion)"])
    const element = icon({ isMyDayComplete: true })
    fireEvent.click(element)
    expect(phase(element)).toBe("striking")
    act(() => vi.advanceTimersByTime(0))
    expect(phase(element)).toBe("fading")
    act(() => vi.advanceTimersByTime(0))
    expect(phase(element)).toBe("celebrated")
  })
})

describe("the picture and its accessibility", () => {
  it("is an image labelled by its own title, never focusable", () => {
    const element = icon()
    expect(element.getAttribute("viewBox")).toBe("0 0 128 128")
    expect(element.getAttribute("role")).toBe("img")
    expect(element.getAttribute("focusable")).toBe("false")
    expect(element.getAttribute("overflow")).toBe("hidden")
    expect(screen.getByRole("img", { name: "Palvo app icon" })).toBe(element)
    expect(element.hasAttribute("data-app-icon")).toBe(true)
    expect(element.querySelector("[data-app-icon-to-strike]")?.tagName).toBe("line")
    expect([...element.querySelectorAll("text")].map((text) => text.textContent)).toEqual(["TO", "DO"])
  })

  it("draws no title when hidden or labelled otherwise", () => {
    const hidden = icon({ "aria-hidden": "true" })
    expect(hidden.querySelector("title")).toBeNull()
    expect(hidden.hasAttribute("role")).toBe(false)
    const labelled = icon({ "aria-label": "Palvo" })
    expect(labelled.querySelector("title")).toBeNull()
    expect(labelled.getAttribute("role")).toBe("img")
    const byOther = icon({ "aria-labelledby": "elsewhere", role: "presentation", title: "ignored" })
    expect(byOther.getAttribute("aria-labelledby")).toBe("elsewhere")
    expect(byOther.getAttribute("role")).toBe("presentation")
  })

  it("lets the caller's attributes and classes win", () => {
    const element = icon({ overflow: "visible", className: "size-8 block" })
    expect(element.getAttribute("overflow")).toBe("visible")
    expect(element.getAttribute("class")).toBe("select-none size-8 block")
  })
})
