import { renderHook, waitFor } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { useLoadSettings } from "@/settings/use-load-settings"
import { useAppStore } from "@/store/app-store"
import { shellState } from "@/test/fake-shell"

afterEach(() => {
  useAppStore.setState(useAppStore.getInitialState(), true)
})

describe("useLoadSettings", () => {
  it("loads once under strict mode and ignores a rejection", async () => {
    const loadSettings = vi.fn(() => Promise.reject(new Error("ignored")))
    useAppStore.setState({ loadSettings })
    renderHook(() => useLoadSettings(), { reactStrictMode: true })
    // Polling lets the rejection settle, so one the hook left unhandled would fail the run.
    await waitFor(() => expect(loadSettings).toHaveBeenCalledTimes(1))
  })

  it("loads nothing outside the shell and shows the page in the built-in theme", () => {
    shellState.inShell = false
    document.documentElement.classList.remove("light", "dark")
    const loadSettings = vi.fn(() => Promise.resolve())
    useAppStore.setState({ loadSettings })
    renderHook(() => useLoadSettings(), { reactStrictMode: true })
    expect(loadSettings).not.toHaveBeenCalled()
    expect([...document.documentElement.classList]).toContain("light")
  })
})
