import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react"
import { useState } from "react"
import { toast } from "sonner"
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest"
import {
  EASY_MODE_CONTROLLER_SNAPSHOT_EVENT,
  type EasyModeControllerSnapshot,
  type EasyModeVisibilityMode,
  type Settings,
  type Task,
} from "@/bindings"
import {
  EasyModeUiStoreProvider,
  useEasyModeUiStore,
  useEasyModeUiStoreApi,
  type EasyModeUiStore,
} from "@/easy-mode/easy-mode-ui-store"
import EasyModeView, { EasyModePage } from "@/easy-mode/easy-mode-view"
import { useAppStore } from "@/store/app-store"
import { defaultSettings } from "@/store/settings-defaults"
import { answerCommand, emit, invokeMock, listenerCount } from "@/test/fake-shell"
import { renderPage } from "@/test/render-page"
import { deferred, localSeconds, makeTask } from "@/test/task-fixtures"

const now = new Date(2026, 0, 14, 9) // 2026-01-14 09:00

function snapshot(fields: Partial<EasyModeControllerSnapshot> = {}): EasyModeControllerSnapshot {
  return {
    activeMonitorKey: "monitor-1",
    clippedEdge: "top",
    configuredVisibilityMode: "stuck-to-top",
    effectiveVisibilityMode: "stuck-to-top",
    isDesktopAttachmentFallback: false,
    lastError: null,
    sizeState: "expanded",
    ...fields,
  }
}

const fellBack = (lastError: string | null) =>
  snapshot({
    configuredVisibilityMode: "desktop-attached",
    effectiveVisibilityMode: "stuck-to-top",
    isDesktopAttachmentFallback: true,
    lastError,
  })

function answerSettings(fields: Partial<Settings>) {
  answerCommand("get_settings", () => Promise.resolve({ ...defaultSettings, ...fields }))
}

function answerTodayTasks(open: number, done: number) {
  const due = localSeconds(2026, 1, 14, 23, 59)
  const tasks: Task[] = []
  for (let id = 1; id <= open + done; id++) tasks.push(makeTask(id, { dueAt: due, completedAt: id > open ? due : null }))
  answerCommand("list_tasks", () => Promise.resolve(tasks))
}

const calls = (command: string) => invokeMock.mock.calls.filter(([cmd]) => cmd === command)
const pin = () => screen.getByRole("button", { name: "Stick Easy mode to top" })
const visualRoot = () => document.querySelector<HTMLElement>("[data-easy-mode-visual-root]")!
const restingOpacity = () => visualRoot().style.getPropertyValue("--palvo-easy-mode-opacity")
const toasts = () => vi.mocked(toast.error).mock.calls

// The page has taken in the stored settings once the store holds them instead of the defaults.
const settingsLoaded = () => waitFor(() => expect(useAppStore.getState().settings).not.toBe(defaultSettings))
const snapshotsHeard = () => waitFor(() => expect(listenerCount(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT)).toBe(1))

beforeEach(() => {
  vi.useFakeTimers({ now, toFake: ["Date"] })
  answerSettings({})
  answerTodayTasks(0, 0)
  answerCommand("get_easy_mode_snapshot", () => new Promise(() => {}))
})

afterEach(() => {
  cleanup()
  vi.useRealTimers()
  useAppStore.setState(useAppStore.getInitialState(), true)
})

// The page inside its provider, with the store in the test's hands and the page removable.
function PageWithStore({ onStore }: { onStore: (store: EasyModeUiStore, hide: () => void) => void }) {
  const [shown, setShown] = useState(true)
  const store = useEasyModeUiStoreApi()
  onStore(store, () => setShown(false))
  return shown ? <EasyModePage /> : null
}

async function renderWithStore() {
  let store!: EasyModeUiStore
  let hide!: () => void
  renderPage(
    <EasyModeUiStoreProvider>
      <PageWithStore
        onStore={(given, hidePage) => {
          store = given
          hide = hidePage
        }}
      />
    </EasyModeUiStoreProvider>,
  )
  await settingsLoaded()
  return { store, hide: () => act(hide) }
}

describe("the UI store", () => {
  it("refuses a reader outside its provider", () => {
    function Reader() {
      useEasyModeUiStore((s) => s.isFocused)
      return null
    }
    vi.spyOn(console, "error").mockImplementation(() => {})
    expect(() => render(<Reader />)).toThrow("useEasyModeUiStore must be used within EasyModeUiStoreProvider.")
  })
})

describe("page start", () => {
  it("asks for the snapshot once, then stores each event; a failure only reaches the console", async () => {
    answerCommand("get_easy_mode_snapshot", () => Promise.reject("  settings error: broken "))
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {})
    const { store } = await renderWithStore()
    await waitFor(() =>
      expect(consoleError).toHaveBeenCalledWith(
        "Failed to load Easy mode controller snapshot.",
        new Error("  settings error: broken "),
      ),
    )
    expect(calls("get_easy_mode_snapshot")).toEqual([["get_easy_mode_snapshot", undefined]])
    expect(calls("get_settings")).toHaveLength(1)
    expect(store.getState().controllerSnapshot).toBeNull()

    await snapshotsHeard()
    const event = snapshot({ clippedEdge: "left" })
    act(() => emit(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT, event))
    expect(store.getState().controllerSnapshot).toBe(event)
  })

  it("drops a snapshot reply that arrives after the page has gone", async () => {
    const reply = deferred<EasyModeControllerSnapshot>()
    answerCommand("get_easy_mode_snapshot", () => reply.promise)
    const { store, hide } = await renderWithStore()
    hide()
    await act(async () => reply.resolve(snapshot()))
    expect(store.getState().controllerSnapshot).toBeNull()
  })

  it("lets the list and the counts share one fetch of today's tasks", async () => {
    answerTodayTasks(1, 0)
    renderPage(<EasyModeView />)
    await screen.findByLabelText("Due today: 1")
    expect(calls("list_tasks")).toHaveLength(1)
  })
})

describe("the pin", () => {
  it.each<[string, EasyModeVisibilityMode, EasyModeControllerSnapshot | null, string]>([
    ["before any snapshot, stored on top", "stuck-to-top", null, "true"],
    ["before any snapshot, stored on the desktop", "desktop-attached", null, "false"],
    ["a snapshot on the desktop over a stored top", "stuck-to-top", snapshot({ effectiveVisibilityMode: "desktop-attached" }), "false"],
    ["a snapshot on top", "desktop-attached", snapshot(), "true"],
    ["after a failed desktop attachment", "desktop-attached", fellBack("desktop Progman window not found"), "true"],
  ])("%s: pressed %s", async (_name, stored, first, pressed) => {
    answerSettings({ easyModeVisibilityMode: stored })
    if (first) answerCommand("get_easy_mode_snapshot", () => Promise.resolve(first))
    renderPage(<EasyModeView />)
    await settingsLoaded()
    await waitFor(() => expect(pin().getAttribute("aria-pressed")).toBe(pressed))
  })

  it("asks for the top after a failed attachment and stores the reply", async () => {
    answerSettings({ easyModeVisibilityMode: "desktop-attached" })
    answerCommand("get_easy_mode_snapshot", () => Promise.resolve(fellBack("desktop Progman window not found")))
    answerCommand("set_easy_mode_visibility_mode", () =>
      Promise.resolve(snapshot({ effectiveVisibilityMode: "desktop-attached", configuredVisibilityMode: "desktop-attached" })),
    )
    renderPage(<EasyModeView />)
    // The fallen-back snapshot shows the window on top.
    await waitFor(() => expect(pin().getAttribute("aria-pressed")).toBe("true"))
    fireEvent.click(pin())
    expect(calls("set_easy_mode_visibility_mode")).toEqual([
      ["set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" }],
    ])
    await waitFor(() => expect(pin().getAttribute("aria-pressed")).toBe("false"))
  })
})

describe("the counts", () => {
  it.each([
    [0, 2, "Completed today", [["Completed today: 2", "2"]]],
    [
      3,
      2,
      "Due today, Completed today",
      [
        ["Due today: 3", "3"],
        ["Completed today: 2", "2"],
      ],
    ],
  ])("%i open and %i done: %s", async (open, done, groupName, badges) => {
    answerTodayTasks(open, done)
    renderPage(<EasyModeView />)
    const group = await screen.findByRole("group", { name: groupName })
    await within(group).findByText(String(done))
    const shown = [...group.querySelectorAll("[aria-label]")].map((badge) => [
      badge.getAttribute("aria-label"),
      badge.textContent,
    ])
    expect(shown).toEqual(badges)
  })
})

describe("the opacity", () => {
  it.each<[number, Partial<{ isPointerActive: boolean; isPointerInside: boolean }>, string]>([
    [40, {}, "0.4"],
    [87, {}, "0.87"],
    [100, {}, "1"],
    [40, { isPointerInside: true }, "1"],
    [40, { isPointerActive: true }, "1"],
  ])("stored %i with %j rests at %s", async (opacity, pointer, value) => {
    answerSettings({ easyModeOpacity: opacity })
    const { store } = await renderWithStore()
    act(() => store.setState(pointer))
    await waitFor(() => expect(restingOpacity()).toBe(value))
  })
})

describe("the attachment fallback toast", () => {
  it("shows a text once until a snapshot without it, trimmed", async () => {
    const { store } = await renderWithStore()
    const sequence = [
      fellBack("  desktop Progman window not found "),
      fellBack("desktop Progman window not found"),
      snapshot(),
      fellBack("desktop Progman window not found"),
      fellBack("   "),
      fellBack("desktop Progman window not found"),
    ]
    // Two in one render are looked at one by one.
    act(() => {
      for (const next of sequence) store.getState().setControllerSnapshot(next)
    })
    expect(toasts()).toEqual([
      ["desktop Progman window not found", undefined],
      ["desktop Progman window not found", undefined],
      ["desktop Progman window not found", undefined],
    ])
  })

  it("shows the fallback in force at the page's start once, though every later snapshot still reports it", async () => {
    answerSettings({ easyModeVisibilityMode: "desktop-attached" })
    answerCommand("get_easy_mode_snapshot", () => Promise.resolve(fellBack("desktop Progman window not found")))
    renderPage(<EasyModeView />)
    await waitFor(() => expect(toasts()).toHaveLength(1))
    await waitFor(() => expect(pin().getAttribute("aria-pressed")).toBe("true"))
    await snapshotsHeard()

    // The fold, the settle and the unfold that follow each carry the fallback still in force.
    for (const fields of [{ sizeState: "collapsed" }, { clippedEdge: "left" }, { sizeState: "expanded" }] as const)
      act(() => emit(EASY_MODE_CONTROLLER_SNAPSHOT_EVENT, { ...fellBack("desktop Progman window not found"), ...fields }))
    expect(pin().getAttribute("aria-pressed")).toBe("true")
    expect(toasts()).toEqual([["desktop Progman window not found", undefined]])
  })
})

describe("Plan My Day", () => {
  it.each<[string, () => Promise<unknown>, string | null]>([
    ["success", () => Promise.resolve(null), null],
    ["an error result", () => Promise.reject("  failed to emit navigate event "), "failed to emit navigate event"],
    ["a blank error result", () => Promise.reject(""), "Unable to open My Day"],
    ["a thrown error", () => Promise.reject(new Error("The Palvo shell went away")), "The Palvo shell went away"],
  ])("%s", async (_name, answer, text) => {
    answerCommand("show_my_day_window", answer)
    renderPage(<EasyModeView />)
    fireEvent.click(screen.getByRole("button", { name: "Plan My Day" }))
    expect(calls("show_my_day_window")).toEqual([["show_my_day_window", undefined]])
    await waitFor(() => expect(toasts()).toEqual(text === null ? [] : [[text, undefined]]))
  })
})

describe("the card", () => {
  it("names the card and opens quick add's details in the editor over the card", async () => {
    renderPage(<EasyModeView />)
    const card = screen.getByRole("region", { name: "Palvo" })
    expect(within(card).getByRole("heading", { name: /My Day/ })).not.toBeNull()
    expect(card.querySelector("[data-easy-mode-drag-region]")).not.toBeNull()

    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Details" })))
    const editor = await screen.findByRole("dialog")
    expect(editor.getAttribute("data-presentation")).toBe("fullWindow")
    expect(visualRoot().querySelector("[data-slot=easy-mode-editor-container]")?.contains(editor)).toBe(true)
    // What the editor covers takes no focus and no key; the header stays in reach.
    const inertParts = [...card.querySelectorAll<HTMLElement>("[inert]")]
    expect(inertParts.map((part) => part.tagName)).toEqual(["DIV", "FOOTER"])
    expect(inertParts[0].contains(screen.getByRole("button", { name: "Details" }))).toBe(true)
    expect(card.querySelector("header")?.closest("[inert]")).toBeNull()
  })
})
