import { act, fireEvent, render, screen } from "@testing-library/react"
import { useLayoutEffect } from "react"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import type { EasyModeControllerSnapshot } from "@/bindings"
import { EasyModeDockContent } from "@/easy-mode/easy-mode-dock-content"
import { EasyModeUiStoreProvider, useEasyModeUiStoreApi, type EasyModeUiStore } from "@/easy-mode/easy-mode-ui-store"
import { useEasyModeDocking, type EasyModeDocking } from "@/easy-mode/use-easy-mode-docking"
import { answerCommand, emitFocus, invokeMock, listenerCount, windowFocusEvent } from "@/test/fake-shell"
import { mockAnimationFrames, pendingAnimationFrames, runAnimationFrames } from "@/test/animation-frames"
import { dockedSnapshot, foldedSnapshot } from "@/test/easy-mode-fixtures"
import { setMatchingMediaQueries } from "@/test/media-queries"
import { waitUntil } from "@/test/wait"

const docked = dockedSnapshot
const folded = foldedSnapshot

let docking: EasyModeDocking
let store: EasyModeUiStore

function Page({ dockingEnabled }: { dockingEnabled: boolean }) {
  const current = useEasyModeDocking(dockingEnabled)
  const api = useEasyModeUiStoreApi()
  useLayoutEffect(() => {
    docking = current
    store = api
  })
  return (
    <div data-testid="root" {...current.rootHandlers}>
      <EasyModeDockContent docking={current}>
        <div>card</div>
      </EasyModeDockContent>
    </div>
  )
}

// Renders the page and, with docking on, waits until it hears the window's focus changes.
async function renderDocking(dockingEnabled = true, snapshot: EasyModeControllerSnapshot | null = null) {
  const view = render(
    <EasyModeUiStoreProvider>
      <Page dockingEnabled={dockingEnabled} />
    </EasyModeUiStoreProvider>,
  )
  if (dockingEnabled) await waitUntil(() => expect(listenerCount(windowFocusEvent)).toBe(1))
  if (snapshot) act(() => store.getState().setControllerSnapshot(snapshot))
  return view
}

// Waits, inside act, until the UI store shows what the page's commands brought.
async function waitForStore(check: () => void) {
  await act(() => waitUntil(check))
}

// Finishes the running animation and waits until its sequence is over.
async function completeAnimation() {
  const running = docking.animation
  if (!running) throw new Error("no animation runs")
  act(() => docking.completeAnimation(running))
  await waitForStore(() => expect(store.getState().transitionPhase).toBe("idle"))
}

function sent(command: string): number {
  return invokeMock.mock.calls.filter(([name]) => name === command).length
}

beforeEach(() => {
  vi.useFakeTimers()
  mockAnimationFrames()
  answerCommand("collapse_easy_mode_window", async () => folded)
  answerCommand("restore_easy_mode_window", async () => docked)
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe("folding", () => {
  it("folds a docked window the user is away from, and sends the collapse after the animation", async () => {
    await renderDocking(true, docked)
    expect(docking.animation?.kind).toBe("collapse")
    expect(store.getState().transitionPhase).toBe("collapsing")
    expect(document.querySelector<HTMLElement>("[data-easy-mode-dock-animation]")?.dataset.easyModeDockAnimation).toBe(
      "collapse",
    )
    expect(sent("collapse_easy_mode_window")).toBe(0)
    await completeAnimation()
    expect(sent("collapse_easy_mode_window")).toBe(1)
    expect(store.getState().controllerSnapshot).toEqual(folded)
    expect(store.getState().transitionPhase).toBe("idle")
    const handle = screen.getByRole("button", { name: "Show Easy mode" })
    expect([handle.dataset.easyModeDockSide, handle.style.width, handle.style.height]).toEqual(["right", "8px", "72px"])
  })

  it("cancels the fold when the window gets the focus meanwhile, and sends nothing", async () => {
    await renderDocking(true, docked)
    const fold = docking.animation!
    act(() => emitFocus(true))
    expect(docking.animation).toBeNull()
    expect(store.getState().transitionPhase).toBe("idle")
    expect(screen.getByText("card")).toBeTruthy()
    // A collapse would go out at once, from the completion itself.
    act(() => docking.completeAnimation(fold))
    expect(sent("collapse_easy_mode_window")).toBe(0)
  })

  it("skips the collapse when the snapshot changed during the animation", async () => {
    await renderDocking(true, docked)
    const fold = docking.animation!
    act(() => store.getState().setControllerSnapshot({ ...docked, clippedEdge: null }))
    act(() => docking.completeAnimation(fold))
    expect(sent("collapse_easy_mode_window")).toBe(0)
    expect(screen.getByText("card")).toBeTruthy()
  })

  it("does not send again after a failed collapse until the user came back and left again", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {})
    answerCommand("collapse_easy_mode_window", () => Promise.reject("no monitor"))
    await renderDocking(true, docked)
    await completeAnimation()
    expect(error).toHaveBeenCalledWith("Failed to collapse Easy mode.", new Error("no monitor"))
    expect(docking.animation).toBeNull()
    act(() => store.getState().setControllerSnapshot({ ...docked }))
    expect(docking.animation).toBeNull()
    act(() => store.getState().setPointerInside(true))
    act(() => store.getState().setPointerInside(false))
    await completeAnimation()
    expect(sent("collapse_easy_mode_window")).toBe(2)
  })

  it("sends the collapse and the restore at once with reduced motion", async () => {
    setMatchingMediaQueries(["(prefers-reduced-motion)"])
    await renderDocking(true, docked)
    await waitForStore(() => expect(store.getState().controllerSnapshot).toEqual(folded))
    expect(docking.animation).toBeNull()
    expect(sent("collapse_easy_mode_window")).toBe(1)
    expect(store.getState().transitionPhase).toBe("idle")
    fireEvent.pointerEnter(screen.getByRole("button", { name: "Show Easy mode" }))
    await waitForStore(() => expect(store.getState().controllerSnapshot).toEqual(docked))
    expect(pendingAnimationFrames()).toBe(0)
    expect(sent("restore_easy_mode_window")).toBe(1)
    expect(store.getState().controllerSnapshot).toEqual(docked)
    expect(store.getState().transitionPhase).toBe("idle")
  })

  it("takes the focus answer only when no notification came first", async () => {
    let answer: (focused: boolean) => void = () => {}
    answerCommand("plugin:window|is_focused", () => new Promise((resolve) => (answer = resolve)))
    await renderDocking(true)
    act(() => emitFocus(true))
    await act(async () => answer(false))
    expect(store.getState().isFocused).toBe(true)
  })
})

describe("unfolding", () => {
  it("asks once while a restore is pending, after the animation's first frame", async () => {
    await renderDocking(true, folded)
    fireEvent.pointerMove(screen.getByRole("button", { name: "Show Easy mode" }))
    act(() => docking.requestRestore())
    expect(docking.animation?.kind).toBe("restore")
    expect(store.getState().transitionPhase).toBe("restoring")
    expect(sent("restore_easy_mode_window")).toBe(0)
    runAnimationFrames()
    await waitForStore(() => expect(store.getState().controllerSnapshot).toEqual(docked))
    expect(sent("restore_easy_mode_window")).toBe(1)
    await completeAnimation()
    expect(store.getState().transitionPhase).toBe("idle")
    expect(screen.getByText("card")).toBeTruthy()
  })

  it("sends nothing for a restore overtaken by a cancel", async () => {
    await renderDocking(true, folded)
    act(() => docking.requestRestore())
    fireEvent.mouseEnter(screen.getByTestId("root"))
    runAnimationFrames()
    expect(store.getState().transitionPhase).toBe("idle")
    // The overtaken restore is over once a new request is taken again; it sent nothing.
    await waitForStore(() => {
      docking.requestRestore()
      expect(store.getState().transitionPhase).toBe("restoring")
    })
    expect(sent("restore_easy_mode_window")).toBe(0)
  })

  it("unfolds when the visibility mode leaves stuck-to-top while folded", async () => {
    const { rerender } = await renderDocking(true, folded)
    rerender(
      <EasyModeUiStoreProvider>
        <Page dockingEnabled={false} />
      </EasyModeUiStoreProvider>,
    )
    act(() => store.getState().setControllerSnapshot({ ...folded, effectiveVisibilityMode: "desktop-attached" }))
    await waitForStore(() => expect(store.getState().controllerSnapshot).toEqual(docked))
    expect(sent("restore_easy_mode_window")).toBe(1)
    expect(store.getState().transitionPhase).toBe("idle")
    expect(screen.getByText("card")).toBeTruthy()
  })

  it("writes a failed restore to the console", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {})
    answerCommand("restore_easy_mode_window", () => Promise.reject("gone"))
    setMatchingMediaQueries(["(prefers-reduced-motion)"])
    await renderDocking(true, folded)
    act(() => docking.requestRestore())
    await waitForStore(() => expect(error).toHaveBeenCalledWith("Failed to restore the docked Easy mode.", new Error("gone")))
    expect(store.getState().transitionPhase).toBe("idle")
  })
})

describe("the pointer", () => {
  it("counts a press as active and inside until a release anywhere", async () => {
    await renderDocking(true)
    fireEvent.pointerDown(screen.getByTestId("root"), { button: 0 })
    expect(store.getState()).toMatchObject({ isPointerActive: true, isPointerInside: true })
    fireEvent.mouseUp(window)
    expect(store.getState().isPointerActive).toBe(false)
  })

  it("ignores a leave to an element inside the root and while pressed", async () => {
    await renderDocking(true)
    const root = screen.getByTestId("root")
    act(() => store.getState().setPointerInside(true))
    fireEvent.mouseLeave(root, { relatedTarget: screen.getByText("card") })
    expect(store.getState().isPointerInside).toBe(true)
    fireEvent.mouseLeave(root, { relatedTarget: document.body })
    expect(store.getState().isPointerInside).toBe(false)
  })
})
