import { act, fireEvent, render, screen } from "@testing-library/react"
import { useLayoutEffect } from "react"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import type { EasyModeControllerSnapshot } from "@/bindings"
import { canStartDrag } from "@/easy-mode/easy-mode-drag"
import { EasyModeUiStoreProvider, useEasyModeUiStoreApi, type EasyModeUiStore } from "@/easy-mode/easy-mode-ui-store"
import { useEasyModeDrag } from "@/easy-mode/use-easy-mode-drag"
import { mockAnimationFrames, pendingAnimationFrames, runAnimationFrames } from "@/test/animation-frames"
import { dockedSnapshot } from "@/test/easy-mode-fixtures"
import { answerCommand, invokeMock, shellState } from "@/test/fake-shell"
import { waitUntil } from "@/test/wait"

const settled: EasyModeControllerSnapshot = { ...dockedSnapshot, clippedEdge: "left" }

let store: EasyModeUiStore

function Header() {
  const onPointerDown = useEasyModeDrag()
  const api = useEasyModeUiStoreApi()
  useLayoutEffect(() => {
    store = api
  })
  return (
    <header data-testid="header" onPointerDown={onPointerDown}>
      <span data-testid="icon">icon</span>
      <button type="button">pin</button>
    </header>
  )
}

function renderHeader() {
  render(
    <EasyModeUiStoreProvider>
      <Header />
    </EasyModeUiStoreProvider>,
  )
}

function press(target: Element = screen.getByTestId("icon"), pointerId = 1) {
  fireEvent.pointerDown(target, { button: 0, pointerId })
}

// Presses the icon and moves until the drag holds the pointer's offset (begin has answered),
// which shows as the one frame a move then asks for.
async function pressAndHold(pointerId = 1) {
  press(screen.getByTestId("icon"), pointerId)
  await waitUntil(() => {
    fireEvent.pointerMove(window, { pointerId, buttons: 1 })
    expect(pendingAnimationFrames()).toBe(1)
  })
}

function calls(command: string) {
  return invokeMock.mock.calls.filter(([name]) => name === command).map(([, args]) => args)
}

beforeEach(() => {
  vi.useFakeTimers()
  mockAnimationFrames()
  shellState.cursor = { x: 500.4, y: 300.6 }
  answerCommand("begin_easy_mode_drag", async () => ({ x: 40, y: 20 }))
  answerCommand("move_easy_mode_window_for_drag", async () => settled)
  answerCommand("settle_easy_mode_window_for_drag", async () => settled)
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe("the start filter", () => {
  function inside(html: string): Element {
    const holder = document.createElement("header")
    holder.innerHTML = html
    document.body.append(holder)
    return holder.querySelector("[data-pressed]")!
  }

  it.each([
    ["the header itself", "<span data-pressed>icon</span>", 0, true],
    ["a link", "<a data-pressed href='#'>x</a>", 0, false],
    ["a button", "<button data-pressed>x</button>", 0, false],
    ["a field", "<input data-pressed />", 0, false],
    ["a select", "<select data-pressed></select>", 0, false],
    ["a text area", "<textarea data-pressed></textarea>", 0, false],
    ["an editable", "<div contenteditable='true' data-pressed>x</div>", 0, false],
    ["a marked element", "<div data-easy-mode-drag-disabled='true' data-pressed>x</div>", 0, false],
    ["a role button", "<div role='button' data-pressed>x</div>", 0, false],
    ["inside a button", "<button><svg><path data-pressed></path></svg></button>", 0, false],
    ["inside a marked element", "<div data-easy-mode-drag-disabled='true'><b data-pressed>x</b></div>", 0, false],
    ["a secondary button", "<span data-pressed>icon</span>", 2, false],
  ] as const)("%s", (_name, html, button, expected) => {
    expect(canStartDrag(button, inside(html))).toBe(expected)
  })

  it("never starts outside the shell", () => {
    shellState.inShell = false
    expect(canStartDrag(0, inside("<span data-pressed>icon</span>"))).toBe(false)
  })
})

describe("a drag", () => {
  it("begins with the rounded cursor, moves at most once per frame and settles once", async () => {
    renderHeader()
    await pressAndHold()
    expect(calls("begin_easy_mode_drag")).toEqual([{ cursorPosition: { x: 500, y: 301 } }])
    fireEvent.pointerMove(window, { pointerId: 1, buttons: 1 })
    fireEvent.pointerMove(window, { pointerId: 1, buttons: 1 })
    expect(pendingAnimationFrames()).toBe(1)
    shellState.cursor = { x: 510.5, y: 290.2 }
    runAnimationFrames()
    await waitUntil(() =>
      expect(calls("move_easy_mode_window_for_drag")).toEqual([
        { cursorPosition: { x: 511, y: 290 }, pointerOffset: { x: 40, y: 20 } },
      ]),
    )
    fireEvent.pointerUp(window, { pointerId: 1 })
    fireEvent.mouseUp(window)
    await waitUntil(() => expect(store.getState().controllerSnapshot).toEqual(settled))
    expect(calls("settle_easy_mode_window_for_drag")).toEqual([
      { cursorPosition: { x: 511, y: 290 }, pointerOffset: { x: 40, y: 20 } },
    ])
  })

  it("does not wait for a move's reply before the next frame's move", async () => {
    answerCommand("move_easy_mode_window_for_drag", () => new Promise(() => {}))
    renderHeader()
    await pressAndHold()
    for (let frame = 0; frame < 3; frame++) {
      fireEvent.pointerMove(window, { pointerId: 1, buttons: 1 })
      runAnimationFrames()
    }
    await waitUntil(() => expect(calls("move_easy_mode_window_for_drag")).toHaveLength(3))
  })

  it("moves and settles nothing when released before begin answers", async () => {
    let answer: (offset: unknown) => void = () => {}
    answerCommand("begin_easy_mode_drag", () => new Promise((resolve) => (answer = resolve)))
    renderHeader()
    press()
    await waitUntil(() => expect(calls("begin_easy_mode_drag")).toHaveLength(1))
    fireEvent.pointerUp(window, { pointerId: 1 })
    await act(async () => answer({ x: 40, y: 20 }))
    fireEvent.pointerMove(window, { pointerId: 1, buttons: 1 })
    expect(pendingAnimationFrames()).toBe(0)
    runAnimationFrames()
    expect(calls("move_easy_mode_window_for_drag")).toEqual([])
    expect(calls("settle_easy_mode_window_for_drag")).toEqual([])
  })

  it.each([
    ["pointer up", () => fireEvent.pointerUp(window, { pointerId: 1 })],
    ["pointer cancel", () => fireEvent.pointerCancel(window, { pointerId: 1 })],
    ["mouse up", () => fireEvent.mouseUp(window)],
    ["the window's blur", () => fireEvent.blur(window)],
    ["a move without buttons", () => fireEvent.pointerMove(window, { pointerId: 1, buttons: 0 })],
  ])("settles once on %s", async (_name, finish) => {
    renderHeader()
    await pressAndHold()
    finish()
    await waitUntil(() => expect(store.getState().controllerSnapshot).toEqual(settled))
    fireEvent.pointerUp(window, { pointerId: 1 })
    fireEvent.mouseUp(window)
    expect(calls("settle_easy_mode_window_for_drag")).toHaveLength(1)
  })

  it("settles the earlier drag before a new press begins another", async () => {
    renderHeader()
    await pressAndHold()
    press(screen.getByTestId("icon"), 2)
    await waitUntil(() =>
      expect(invokeMock.mock.calls.map(([name]) => name).filter((name) => name.endsWith("drag"))).toEqual([
        "begin_easy_mode_drag",
        "settle_easy_mode_window_for_drag",
        "begin_easy_mode_drag",
      ]),
    )
  })

  it("ignores another pointer's events and never starts from the pin", async () => {
    renderHeader()
    // A drag starts by reading the cursor, at once.
    press(screen.getByRole("button", { name: "pin" }))
    expect(calls("plugin:window|cursor_position")).toEqual([])
    expect(calls("begin_easy_mode_drag")).toEqual([])
    await pressAndHold()
    // Another pointer's release leaves the drag and its frame in place.
    fireEvent.pointerUp(window, { pointerId: 7 })
    expect(pendingAnimationFrames()).toBe(1)
    expect(calls("settle_easy_mode_window_for_drag")).toEqual([])
  })

  it("writes failures to the console and settles nothing after a failed begin", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {})
    answerCommand("begin_easy_mode_drag", () => Promise.reject("no monitor"))
    renderHeader()
    press()
    await waitUntil(() => expect(error).toHaveBeenCalledWith("Failed to start Easy mode dragging.", new Error("no monitor")))
    // A settle would start by reading the cursor again, at once.
    fireEvent.pointerUp(window, { pointerId: 1 })
    expect(calls("plugin:window|cursor_position")).toHaveLength(1)
    expect(calls("settle_easy_mode_window_for_drag")).toEqual([])
  })

  it("writes failed moves and settles to the console", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {})
    answerCommand("move_easy_mode_window_for_drag", () => Promise.reject("lost"))
    answerCommand("settle_easy_mode_window_for_drag", () => Promise.reject("lost"))
    renderHeader()
    await pressAndHold()
    runAnimationFrames()
    await waitUntil(() => expect(error).toHaveBeenCalledTimes(1))
    fireEvent.pointerUp(window, { pointerId: 1 })
    await waitUntil(() =>
      expect(error.mock.calls).toEqual([
        ["Failed to move the Easy mode while dragging.", new Error("lost")],
        ["Failed to settle the Easy mode window after dragging.", new Error("lost")],
      ]),
    )
  })
})
