// Console forwarding against a mocked page API: only the first argument, at the method's
// level, with the caller's location; the diagnostics line once; nothing outside the shell.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import { isInShell, log } from "@/shell/page-api"

vi.mock("@/shell/page-api", async (original) => ({
  ...(await original<typeof import("@/shell/page-api")>()),
  isInShell: vi.fn(),
  log: vi.fn(),
}))

const methods = ["log", "debug", "info", "warn", "error"] as const
// Kept only to be put back after each test, never called.
// eslint-disable-next-line @typescript-eslint/unbound-method
const originals = Object.fromEntries(methods.map((method) => [method, console[method]]))
const shown: Record<string, unknown[][]> = {}

beforeEach(() => {
  for (const method of methods) {
    shown[method] = []
    console[method] = (...args: unknown[]) => void shown[method].push(args)
  }
  vi.mocked(log).mockReset().mockResolvedValue(undefined)
})

afterEach(() => {
  for (const method of methods) console[method] = originals[method]
})

// A fresh copy of the module, as a page load gets.
async function forward(inShell: boolean) {
  vi.mocked(isInShell).mockReturnValue(inShell)
  vi.resetModules()
  const forwarding = await import("@/shell/console-forwarding")
  forwarding.forwardConsoleToLog()
  return forwarding
}

describe("forwardConsoleToLog inside the shell", () => {
  it("sends the diagnostics line once at info, only to the log", async () => {
    const forwarding = await forward(true)
    forwarding.forwardConsoleToLog()
    expect(vi.mocked(log).mock.calls.map(([level, message]) => [level, message])).toEqual([
      [3, "Palvo frontend diagnostics initialized"],
    ])
    expect(Object.values(shown).flat()).toEqual([])
  })

  it.each([
    ["log", 1],
    ["debug", 2],
    ["info", 3],
    ["warn", 4],
    ["error", 5],
  ] as const)("sends console.%s at level %i with its first argument only", async (method, level) => {
    await forward(true)
    vi.mocked(log).mockClear()
    console[method]("first", "second")
    expect(shown[method]).toEqual([["first"]])
    expect(vi.mocked(log).mock.calls).toEqual([[level, "first", expect.stringMatching(/console-forwarding\.test\.ts:\d+:\d+$/)]])
  })

  it.each([
    [new TypeError("bad value"), "TypeError: bad value"],
    [42, "42"],
    [{ code: "validation" }, '{"code":"validation"}'],
    [null, "null"],
    [undefined, "undefined"],
  ])("turns %j into the text %j for the log and shows the value itself", async (value, text) => {
    await forward(true)
    vi.mocked(log).mockClear()
    console.warn(value)
    expect(shown.warn).toEqual([[value]])
    expect(vi.mocked(log).mock.calls[0][1]).toBe(text)
  })

  it("ignores a failed or throwing send", async () => {
    await forward(true)
    vi.mocked(log).mockRejectedValueOnce("log refused").mockImplementationOnce(() => {
      throw new Error("no shell")
    })
    expect(() => console.error("one")).not.toThrow()
    expect(() => console.error("two")).not.toThrow()
    expect(shown.error).toEqual([["one"], ["two"]])
  })
})

describe("forwardConsoleToLog outside the shell", () => {
  it("leaves the console alone and sends nothing", async () => {
    const wrapped = { ...console }
    await forward(false)
    expect(methods.map((method) => console[method] === wrapped[method])).toEqual([true, true, true, true, true])
    console.warn("a", "b")
    expect(shown.warn).toEqual([["a", "b"]])
    expect(log).not.toHaveBeenCalled()
  })
})

describe("callerLocation", () => {
  it.each([
    [
      "the web view's stack",
      "forwardedConsoleMethod@palvo://localhost/assets/index-abc.js:1:2048\nonClick@palvo://localhost/assets/app-def.js:3:77\nglobal code@palvo://localhost/index.html:1:1",
      "/assets/app-def.js:3:77",
    ],
    [
      "a native frame between",
      "forwardedConsoleMethod@palvo://localhost/assets/index-abc.js:1:2048\nforEach@[native code]\n@palvo://localhost/assets/app-def.js:9:10",
      "/assets/app-def.js:9:10",
    ],
    [
      "a V8 stack",
      "Error\n    at console.forwardedConsoleMethod (http://localhost:5173/src/shell/console-forwarding.ts:27:24)\n    at start (http://localhost:5173/src/start-page.tsx?t=1:12:3)",
      "/src/start-page.tsx:12:3",
    ],
    ["a stack of the wrapper alone", "forwardedConsoleMethod@palvo://localhost/assets/index-abc.js:1:2048", undefined],
    ["no stack", undefined, undefined],
  ])("reads %s", async (_name, stack, location) => {
    const { callerLocation } = await import("@/shell/console-forwarding")
    expect(callerLocation(stack)).toBe(location)
  })
})
