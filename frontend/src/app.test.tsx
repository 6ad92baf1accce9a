import { render, screen } from "@testing-library/react"
import { expect, it } from "vitest"
import App from "@/app"

it("shows the product name with the version from the VERSION file", () => {
  render(<App />)
  expect(screen.getByRole("heading", { name: "Palvo" })).toBeTruthy()
  expect(screen.getByText(/^\d+\.\d+\.\d+$/).textContent).toBe(__APP_VERSION__)
})
