import { act, render, waitFor } from "@testing-library/react"
import { toast } from "sonner"
import { expect, it, vi } from "vitest"
import { AppToaster } from "@/components/app-toaster"

// The real toasts, not the record the other page tests read.
vi.unmock("sonner")

it("shows toasts in the page's font, not the toast component's system font stack", async () => {
  render(<AppToaster />)
  act(() => {
    toast.error("Unable to load projects")
  })
  const toaster = await waitFor(() => {
    const found = document.querySelector<HTMLElement>("[data-sonner-toaster]")
    expect(found).not.toBeNull()
    return found as HTMLElement
  })
  expect(toaster.style.fontFamily).toBe('"Inter Variable", sans-serif')
})
