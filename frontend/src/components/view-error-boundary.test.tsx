import { render, screen } from "@testing-library/react"
import { afterEach, expect, it, vi } from "vitest"
import { ViewErrorBoundary } from "@/components/view-error-boundary"

afterEach(() => vi.restoreAllMocks())

function Broken(): never {
  throw new RangeError("Invalid time value")
}

it("keeps a failing view's error inside it, logs it and renders afresh for another view", () => {
  const logged = vi.spyOn(console, "error").mockImplementation(() => {})
  const { rerender } = render(
    <main>
      <nav>Sidebar</nav>
      <ViewErrorBoundary resetKey="tasks:">
        <Broken />
      </ViewErrorBoundary>
    </main>,
  )
  expect(screen.getByText("Sidebar")).toBeTruthy()
  expect(screen.getByRole("alert").textContent).toBe("Unable to show this view")
  expect(logged.mock.calls.map(([first]) => String(first)).filter((text) => text.startsWith("Failed to render the view: "))).toEqual([
    expect.stringContaining("RangeError: Invalid time value"),
  ])

  rerender(
    <main>
      <nav>Sidebar</nav>
      <ViewErrorBoundary resetKey="settings:">
        <p>Settings</p>
      </ViewErrorBoundary>
    </main>,
  )
  expect(screen.queryByRole("alert")).toBeNull()
  expect(screen.getByText("Settings")).toBeTruthy()
})
