import { act, cleanup, fireEvent, render, renderHook, screen, waitFor } from "@testing-library/react"
import { toast } from "sonner"
import { afterEach, describe, expect, it, vi } from "vitest"
import type { EasyModeControllerSnapshot, EasyModeVisibilityMode } from "@/bindings"
import { StickToTopToggle } from "@/easy-mode/stick-to-top-toggle"
import { useStickToTop } from "@/easy-mode/use-stick-to-top"
import { useAppStore } from "@/store/app-store"
import { defaultSettings } from "@/store/settings-defaults"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { deferred } from "@/test/task-fixtures"

afterEach(() => {
  cleanup()
  useAppStore.setState(useAppStore.getInitialState(), true)
})

function snapshot(configured: EasyModeVisibilityMode, effective = configured): EasyModeControllerSnapshot {
  return {
    activeMonitorKey: "monitor-1",
    clippedEdge: null,
    configuredVisibilityMode: configured,
    effectiveVisibilityMode: effective,
    isDesktopAttachmentFallback: false,
    lastError: null,
    sizeState: "expanded",
  }
}

function storeMode(mode: EasyModeVisibilityMode) {
  useAppStore.setState({ settings: { ...defaultSettings, easyModeVisibilityMode: mode } })
}

// The back end answers with the mode asked for.
function answerWithTheMode() {
  answerCommand("set_easy_mode_visibility_mode", (args) =>
    Promise.resolve(snapshot(args.visibilityMode as EasyModeVisibilityMode)),
  )
}

const visibilityCalls = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "set_easy_mode_visibility_mode")

describe("useStickToTop", () => {
  it.each<[boolean | undefined, EasyModeVisibilityMode, EasyModeVisibilityMode]>([
    [true, "stuck-to-top", "stuck-to-top"],
    [true, "desktop-attached", "stuck-to-top"],
    [false, "stuck-to-top", "desktop-attached"],
    [false, "desktop-attached", "desktop-attached"],
    [undefined, "stuck-to-top", "desktop-attached"],
    [undefined, "desktop-attached", "stuck-to-top"],
  ])("pressed %s with %s stored sends %s and stores the reply's mode", async (pressed, stored, sent) => {
    storeMode(stored)
    answerWithTheMode()
    const { result } = renderHook(() => useStickToTop({ fallback: "Unable to change pin state" }))
    await act(async () => {
      await result.current.toggle(pressed)
    })
    expect(visibilityCalls()).toEqual([["set_easy_mode_visibility_mode", { visibilityMode: sent }]])
    expect(useAppStore.getState().settings.easyModeVisibilityMode).toBe(sent)
    expect(result.current.isStuckToTop).toBe(sent === "stuck-to-top")
  })

  it("ignores a second press handled before React renders again", async () => {
    const reply = deferred<EasyModeControllerSnapshot>()
    answerCommand("set_easy_mode_visibility_mode", () => reply.promise)
    const { result } = renderHook(() => useStickToTop({ fallback: "Unable to change pin state" }))
    let first!: Promise<void>
    act(() => {
      first = result.current.toggle()
      void result.current.toggle()
    })
    expect(result.current.isUpdatingVisibilityMode).toBe(true)
    await act(async () => {
      reply.resolve(snapshot("stuck-to-top"))
      await first
    })
    expect(visibilityCalls()).toHaveLength(1)
    expect(result.current.isUpdatingVisibilityMode).toBe(false)
  })

  it("hands the snapshot over before the stored mode follows it", async () => {
    answerWithTheMode()
    const seen: EasyModeVisibilityMode[] = []
    const onSnapshot = vi.fn(() => seen.push(useAppStore.getState().settings.easyModeVisibilityMode))
    const { result } = renderHook(() => useStickToTop({ onSnapshot, fallback: "Unable to change pin state" }))
    await act(async () => {
      await result.current.toggle()
    })
    expect(onSnapshot).toHaveBeenCalledWith(snapshot("stuck-to-top"))
    expect(seen).toEqual(["desktop-attached"])
    expect(useAppStore.getState().settings.easyModeVisibilityMode).toBe("stuck-to-top")
  })

  it.each<[string, () => Promise<unknown>, string]>([
    ["an error result", () => Promise.reject("  settings error: disk full \n"), "settings error: disk full"],
    ["a blank error result", () => Promise.reject("   "), "Unable to change pin state"],
    ["a thrown error", () => Promise.reject(new Error("The Palvo shell went away")), "The Palvo shell went away"],
    ["a thrown error without text", () => Promise.reject(new Error("")), "Unable to change pin state"],
  ])("%s shows a toast and keeps the stored mode", async (_name, answer, text) => {
    answerCommand("set_easy_mode_visibility_mode", answer)
    const onSnapshot = vi.fn()
    const { result } = renderHook(() => useStickToTop({ onSnapshot, fallback: "Unable to change pin state" }))
    await act(async () => {
      await result.current.toggle()
    })
    expect(vi.mocked(toast.error)).toHaveBeenCalledExactlyOnceWith(text, undefined)
    expect(onSnapshot).not.toHaveBeenCalled()
    expect(useAppStore.getState().settings.easyModeVisibilityMode).toBe("desktop-attached")
    expect(result.current.isUpdatingVisibilityMode).toBe(false)
  })
})

describe("the main header's toggle", () => {
  it("shows the stored mode, sends its new pressed state and is disabled while the call runs", async () => {
    const reply = deferred<EasyModeControllerSnapshot>()
    answerCommand("set_easy_mode_visibility_mode", () => reply.promise)
    storeMode("stuck-to-top")
    render(<StickToTopToggle />)
    const toggle = screen.getByRole<HTMLButtonElement>("button", { name: "Stick Easy mode to top" })
    const look = () => [toggle.getAttribute("aria-pressed"), toggle.disabled, toggle.querySelector("svg")?.style.color]
    expect(look()).toEqual(["true", false, "rgb(39, 167, 161)"])

    fireEvent.click(toggle)
    expect(visibilityCalls()).toEqual([["set_easy_mode_visibility_mode", { visibilityMode: "desktop-attached" }]])
    expect(look()).toEqual(["true", true, "rgb(39, 167, 161)"])

    act(() => reply.resolve(snapshot("desktop-attached")))
    await waitFor(() => expect(look()).toEqual(["false", false, "currentcolor"]))
  })
})
