import { act, cleanup, screen, waitFor } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import App from "@/app/app"
import { useAppStore } from "@/store/app-store"
import { answerCommand, emit, invokeMock, shellState } from "@/test/fake-shell"
import { renderPage } from "@/test/render-page"

afterEach(() => {
  cleanup()
  vi.restoreAllMocks()
  useAppStore.setState(useAppStore.getInitialState(), true)
})

function showMainWindowCalls() {
  return invokeMock.mock.calls.filter(([cmd]) => cmd === "show_main_window")
}

describe("App", () => {
  it("asks for its window exactly once under strict mode, with no arguments", async () => {
    answerCommand("show_main_window", () => Promise.resolve(null))
    const consoleError = vi.spyOn(console, "error")
    const { rerender } = renderPage(<App />)
    rerender(<App />)
    // The request goes out from the first render's effect, which render and rerender have run.
    expect(showMainWindowCalls()).toEqual([["show_main_window", undefined]])
    expect(consoleError).not.toHaveBeenCalled()
  })

  it("asks for its window once the frame has rendered, before the view renders", () => {
    let shownWith: { heading: string | null | undefined; viewParts: number } | undefined
    answerCommand("show_main_window", () => {
      shownWith ??= {
        heading: document.querySelector("h1")?.textContent,
        viewParts: document.querySelector("[data-slot=main-content]")?.childElementCount ?? -1,
      }
      return Promise.resolve(null)
    })
    renderPage(<App />)
    expect(shownWith).toEqual({ heading: "My Day", viewParts: 0 })
    // The view follows in the next render.
    expect(document.querySelector("[data-slot=main-content]")?.childElementCount).toBeGreaterThan(0)
  })

  it.each([
    ["an error reply", () => Promise.reject("main window not found"), "main window not found"],
    ["a thrown failure", () => Promise.reject(new Error("shell gone")), new Error("shell gone")],
  ])("writes %s to the console and nothing else", async (_name, answer, failure) => {
    answerCommand("show_main_window", answer)
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {})
    renderPage(<App />)
    await waitFor(() => expect(consoleError.mock.calls).toEqual([["Failed to show main window", failure]]))
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("My Day")
  })

  it("asks for nothing and still renders outside the shell", async () => {
    shellState.inShell = false
    renderPage(<App />)
    expect(invokeMock).not.toHaveBeenCalled()
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("My Day")
  })

  it("goes back to My Day on the navigation event, clearing the project", async () => {
    answerCommand("show_main_window", () => Promise.resolve(null))
    renderPage(<App />)
    act(() => useAppStore.getState().navigateToProject(4))
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Projects")
    act(() => emit("palvo/main-window/navigate-to-my-day"))
    expect(useAppStore.getState().activeView).toBe("my-day")
    expect(useAppStore.getState().activeProjectId).toBeNull()
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("My Day")
  })
})
