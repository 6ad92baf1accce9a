import { act, fireEvent, render, screen } from "@testing-library/react"
import { useLayoutEffect } from "react"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import type { EasyModeControllerSnapshot } from "@/bindings"
import { EasyModeDockContent } from "@/easy-mode/easy-mode-dock-content"
import { EasyModeUiStoreProvider, useEasyModeUiStoreApi, type EasyModeUiStore } from "@/easy-mode/easy-mode-ui-store"
import { useEasyModeDocking, type EasyModeDocking } from "@/easy-mode/use-easy-mode-docking"
import { answerCommand, emitFocus, invokeMock, resetFakeShell } from "@/test/fake-shell"
import { mockAnimationFrames, pendingAnimationFrames, runAnimationFrames } from "@/test/animation-frames"
import { dockedSnapshot, foldedSnapshot } from "@/test/easy-mode-fixtures"
import { setMatchingMediaQueries } from "@/test/media-queries"

vi.mock("@/shell/page-api", async () => (await import("@/test/fake-shell")).fakePageApi)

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

async function renderPage(dockingEnabled = true, snapshot: EasyModeControllerSnapshot | null = null) {
  const view = render(
    <EasyModeUiStoreProvider>
      <Page dockingEnabled={dockingEnabled} />
    </EasyModeUiStoreProvider>,
  )
  await settle()
  if (snapshot) await act(async () => store.getState().setControllerSnapshot(snapshot))
  return view
}

async function settle() {
  await act(async () => {})
}

async function completeAnimation() {
  const running = docking.animation
  if (!running) throw new Error("no animation runs")
  await act(async () => docking.completeAnimation(running))
  await settle()
}

function sent(command: string): number {
  return invokeMock.mock.calls.filter(([name]) => name === command).length
}

beforeEach(() => {
  resetFakeShell()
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
    await renderPage(true, docked)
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
    await renderPage(true, docked)
    const fold = docking.animation!
    await act(async () => emitFocus(true))
    expect(docking.animation).toBeNull()
    expect(store.getState().transitionPhase).toBe("idle")
    expect(screen.getByText("card")).toBeTruthy()
    await act(async () => docking.completeAnimation(fold))
    await settle()
    expect(sent("collapse_easy_mode_window")).toBe(0)
  })

  it("skips the collapse when the snapshot changed during the animation", async () => {
    await renderPage(true, docked)
    const fold = docking.animation!
    await act(async () => store.getState().setControllerSnapshot({ ...docked, clippedEdge: null }))
    await act(async () => docking.completeAnimation(fold))
    await settle()
    expect(sent("collapse_easy_mode_window")).toBe(0)
    expect(screen.getByText("card")).toBeTruthy()
  })

  it("does not send again after a failed collapse until the user came back and left again", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {})
    answerCommand("collapse_easy_mode_window", () => Promise.reject("no monitor"))
    await renderPage(true, docked)
    await completeAnimation()
    expect(error).toHaveBeenCalledWith("Failed to collapse Easy mode.", new Error("no monitor"))
    expect(docking.animation).toBeNull()
    await act(async () => store.getState().setControllerSnapshot({ ...docked }))
    expect(docking.animation).toBeNull()
    await act(async () => store.getState().setPointerInside(true))
    await act(async () => store.getState().setPointerInside(false))
    await completeAnimation()
    expect(sent("collapse_easy_mode_window")).toBe(2)
  })

  it("sends the collapse and the restore at once with reduced motion", async () => {
    setMatchingMediaQueries(["(prefers-reduced-motion)"])
    await renderPage(true, docked)
    expect(docking.animation).toBeNull()
    expect(sent("collapse_easy_mode_window")).toBe(1)
    expect(store.getState().transitionPhase).toBe("idle")
    fireEvent.pointerEnter(screen.getByRole("button", { name: "Show Easy mode" }))
    await settle()
    expect(pendingAnimationFrames()).toBe(0)
    expect(sent("restore_easy_mode_window")).toBe(1)
    expect(store.getState().controllerSnapshot).toEqual(docked)
    expect(store.getState().transitionPhase).toBe("idle")
  })

  it("takes the focus answer only when no notification came first", async () => {
    let answer: (focused: boolean) => void = () => {}
    answerCommand("plugin:window|is_focused", () => new Promise((resolve) => (answer = resolve)))
    await renderPage(true)
    await act(async () => emitFocus(true))
    await act(async () => answer(false))
    expect(store.getState().isFocused).toBe(true)
  })
})

describe("unfolding", () => {
  it("asks once while a restore is pending, after the animation's first frame", async () => {
    await renderPage(true, folded)
    fireEvent.pointerMove(screen.getByRole("button", { name: "Show Easy mode" }))
    await act(async () => docking.requestRestore())
    expect(docking.animation?.kind).toBe("restore")
    expect(store.getState().transitionPhase).toBe("restoring")
    expect(sent("restore_easy_mode_window")).toBe(0)
    await runAnimationFrames()
    expect(sent("restore_easy_mode_window")).toBe(1)
    expect(store.getState().controllerSnapshot).toEqual(docked)
    await completeAnimation()
    expect(store.getState().transitionPhase).toBe("idle")
    expect(screen.getByText("card")).toBeTruthy()
  })

  it("sends nothing for a restore overtaken by a cancel", async () => {
    await renderPage(true, folded)
    await act(async () => docking.requestRestore())
    fireEvent.mouseEnter(screen.getByTestId("root"))
    await runAnimationFrames()
    expect(sent("restore_easy_mode_window")).toBe(0)
    expect(store.getState().transitionPhase).toBe("idle")
  })

  it("unfolds when the visibility mode leaves stuck-to-top while folded", async () => {
    const { rerender } = await renderPage(true, folded)
    rerender(
      <EasyModeUiStoreProvider>
        <Page dockingEnabled={false} />
      </EasyModeUiStoreProvider>,
    )
    await act(async () => store.getState().setControllerSnapshot({ ...folded, effectiveVisibilityMode: "desktop-attached" }))
    await settle()
    expect(sent("restore_easy_mode_window")).toBe(1)
    expect(store.getState().transitionPhase).toBe("idle")
    expect(screen.getByText("card")).toBeTruthy()
  })

  it("writes a failed restore to the console", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {})
    answerCommand("restore_easy_mode_window", () => Promise.reject("gone"))
    setMatchingMediaQueries(["(prefers-reduced-motion)"])
    await renderPage(true, folded)
    await act(async () => docking.requestRestore())
    await settle()
    expect(error).toHaveBeenCalledWith("Failed to restore the docked Easy mode.", new Error("gone"))
    expect(store.getState().transitionPhase).toBe("idle")
  })
})

describe("the pointer", () => {
  it("counts a press as active and inside until a release anywhere", async () => {
    await renderPage(true)
    fireEvent.pointerDown(screen.getByTestId("root"), { button: 0 })
    expect(store.getState()).toMatchObject({ isPointerActive: true, isPointerInside: true })
    fireEvent.mouseUp(window)
    expect(store.getState().isPointerActive).toBe(false)
  })

  it("ignores a leave to an element inside the root and while pressed", async () => {
    await renderPage(true)
    const root = screen.getByTestId("root")
    await act(async () => store.getState().setPointerInside(true))
    fireEvent.mouseLeave(root, { relatedTarget: screen.getByText("card") })
    expect(store.getState().isPointerInside).toBe(true)
    fireEvent.mouseLeave(root, { relatedTarget: document.body })
    expect(store.getState().isPointerInside).toBe(false)
  })
})
