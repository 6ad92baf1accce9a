import { afterEach, describe, expect, it, vi } from "vitest"
import { cursorPosition, invoke, isInShell, isWindowFocused, listen, log, onWindowFocusChanged } from "@/shell/page-api"

// The page API itself, not the fake shell the other page tests talk to.
vi.unmock("@/shell/page-api")

afterEach(() => {
  delete window.__PALVO_SHELL__
})

function installShell() {
  const shell = {
    invoke: vi.fn((..._args: unknown[]) => Promise.resolve(null as unknown)),
    listen: vi.fn((..._args: unknown[]) => Promise.resolve(() => {})),
  }
  window.__PALVO_SHELL__ = shell
  return shell
}

describe("inside the shell", () => {
  it("passes calls through and answers as the shell does", async () => {
    const shell = installShell()
    shell.invoke.mockRejectedValueOnce({ code: "validation", message: "Task title is required." })
    expect(isInShell()).toBe(true)
    await expect(invoke("create_task", { input: { title: "" } })).rejects.toEqual({
      code: "validation",
      message: "Task title is required.",
    })
    await invoke("get_settings")
    expect(shell.invoke.mock.calls).toEqual([
      ["create_task", { input: { title: "" } }],
      ["get_settings", {}],
    ])
  })

  it("sends a log record with its location, or without one for the plain target", async () => {
    const shell = installShell()
    await log(4, "careful", "/assets/app-1.js:3:9")
    await log(3, "started")
    expect(shell.invoke.mock.calls).toEqual([
      ["plugin:log|log", { level: 4, message: "careful", location: "/assets/app-1.js:3:9" }],
      ["plugin:log|log", { level: 3, message: "started" }],
    ])
  })

  it("listens through the shell", async () => {
    const shell = installShell()
    const handler = vi.fn()
    await listen("palvo/tasks-changed", handler)
    expect(shell.listen).toHaveBeenCalledWith("palvo/tasks-changed", handler)
  })

  it("asks the shell about its own window and hears its focus changes as booleans", async () => {
    const shell = installShell()
    shell.invoke.mockResolvedValueOnce({ x: 12, y: -3 }).mockResolvedValueOnce(true)
    await expect(cursorPosition()).resolves.toEqual({ x: 12, y: -3 })
    await expect(isWindowFocused()).resolves.toBe(true)
    expect(shell.invoke.mock.calls).toEqual([
      ["plugin:window|cursor_position", {}],
      ["plugin:window|is_focused", {}],
    ])
    const handler = vi.fn()
    await onWindowFocusChanged(handler)
    const [[event, deliver]] = shell.listen.mock.calls as unknown as [[string, (record: unknown) => void]]
    expect(event).toBe("palvo/window/focus-changed")
    deliver({ event, id: 1, payload: false })
    deliver({ event, id: 2, payload: true })
    expect(handler.mock.calls).toEqual([[false], [true]])
  })
})

describe("outside the shell", () => {
  it("rejects every call with the page's own Error", async () => {
    expect(isInShell()).toBe(false)
    await expect(invoke("show_main_window")).rejects.toThrow("The Palvo shell is not available to run show_main_window")
    await expect(listen("palvo/tasks-changed", () => {})).rejects.toBeInstanceOf(Error)
    await expect(log(3, "x")).rejects.toBeInstanceOf(Error)
    await expect(cursorPosition()).rejects.toBeInstanceOf(Error)
    await expect(isWindowFocused()).rejects.toBeInstanceOf(Error)
    await expect(onWindowFocusChanged(() => {})).rejects.toBeInstanceOf(Error)
  })
})
