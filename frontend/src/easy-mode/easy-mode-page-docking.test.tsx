import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import { EASY_MODE_CONTROLLER_SNAPSHOT_EVENT } from "@/bindings"
import EasyModeView from "@/easy-mode/easy-mode-view"
import { useAppStore } from "@/store/app-store"
import { defaultSettings } from "@/store/settings-defaults"
import { mockAnimationFrames, pendingAnimationFrames } from "@/test/animation-frames"
import { dockedSnapshot, foldedSnapshot } from "@/test/easy-mode-fixtures"
import { answerCommand, emit, invokeMock, listenerCount, shellState } from "@/test/fake-shell"
import { setMatchingMediaQueries } from "@/test/media-queries"
import { renderPage } from "@/test/render-page"

const page = () => document.querySelector<HTMLElement>("[data-slot=easy-mode-page]")!
const sent = (command: string) => invokeMock.mock.calls.filter(([name]) => name === command).map(([, args]) => args)

// The page hears the controller's snapshots once its listener is in.
async function renderListening() {
  renderPage(<EasyModeView />)
  await waitFor(() => expect(listenerCount(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT)).toBe(1))
}

beforeEach(() => {
  mockAnimationFrames()
  answerCommand("get_settings", async () => defaultSettings)
  answerCommand("list_tasks", async () => [])
  answerCommand("get_easy_mode_snapshot", () => new Promise(() => {}))
  answerCommand("collapse_easy_mode_window", async () => foldedSnapshot)
  answerCommand("begin_easy_mode_drag", async () => ({ x: 44, y: 44 }))
  answerCommand("settle_easy_mode_window_for_drag", async () => dockedSnapshot)
})

afterEach(() => {
  cleanup()
  vi.unstubAllGlobals()
  useAppStore.setState(useAppStore.getInitialState(), true)
})

describe("docking on the page", () => {
  it("folds an unattended docked card into the centred tab with reduced motion", async () => {
    setMatchingMediaQueries(["(prefers-reduced-motion)"])
    await renderListening()
    act(() => emit(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT, dockedSnapshot))
    expect(await screen.findByRole("button", { name: "Show Easy mode" })).toBeTruthy()
    expect(sent("collapse_easy_mode_window")).toHaveLength(1)
    expect(page().className).toContain("justify-center")
    expect(screen.queryByRole("region", { name: "Palvo" })).toBeNull()
  })

  it("takes no pointer events while the fold animates", async () => {
    await renderListening()
    act(() => emit(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT, dockedSnapshot))
    expect(document.querySelector("[data-easy-mode-dock-animation=collapse]")).not.toBeNull()
    expect(page().style.pointerEvents).toBe("none")
  })

  it("starts a drag from the header's icon but not from the pin", async () => {
    shellState.cursor = { x: 300, y: 200 }
    renderPage(<EasyModeView />)
    fireEvent.pointerDown(screen.getByRole("button", { name: "Stick Easy mode to top" }), { button: 0 })
    expect(sent("begin_easy_mode_drag")).toEqual([])
    const header = document.querySelector("[data-easy-mode-drag-region]")!
    fireEvent.pointerDown(header.querySelector("h1")!, { button: 0 })
    await waitFor(() => expect(sent("begin_easy_mode_drag")).toEqual([{ cursorPosition: { x: 300, y: 200 } }]))
    // Once begin has answered, the drag holds the offset and a move asks for a frame.
    await waitFor(() => {
      fireEvent.pointerMove(window, { buttons: 1 })
      expect(pendingAnimationFrames()).toBe(1)
    })
    fireEvent.pointerUp(window)
    await waitFor(() =>
      expect(sent("settle_easy_mode_window_for_drag")).toEqual([
        { cursorPosition: { x: 300, y: 200 }, pointerOffset: { x: 44, y: 44 } },
      ]),
    )
  })
})
