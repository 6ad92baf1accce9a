import { act, cleanup, fireEvent, screen, within } from "@testing-library/react"
import { toast } from "sonner"
import { afterEach, describe, expect, it, vi } from "vitest"
import { setInterfaceLanguage } from "@/i18n/text-resources"
import { SettingsView } from "@/settings/settings-view"
import { useAppStore } from "@/store/app-store"
import { defaultSettings } from "@/store/settings-defaults"
import { renderPage } from "@/test/render-page"
import { waitUntil } from "@/test/wait"

afterEach(async () => {
  // Unmounted first, so that resetting the store re-renders nothing.
  cleanup()
  useAppStore.setState(useAppStore.getInitialState(), true)
  await setInterfaceLanguage("en")
})

function stubChanges() {
  const changes = {
    setLocale: vi.fn((_locale: string) => Promise.resolve()),
    setTheme: vi.fn((_theme: string) => Promise.resolve()),
    setEasyModeOpacity: vi.fn((_opacity: number) => Promise.resolve()),
  }
  useAppStore.setState(changes)
  return changes
}

async function choose(control: string, option: string) {
  const trigger = document.querySelector<HTMLElement>(`[data-settings-control="${control}"]`)!
  await act(async () => fireEvent.click(trigger))
  const listbox = await screen.findByRole("listbox")
  const item = within(listbox).getByRole("option", { name: option })
  await act(async () => {
    fireEvent.pointerDown(item, { pointerType: "mouse" })
    fireEvent.click(item)
  })
}

function shownValue(control: string): string {
  return document.querySelector(`[data-settings-control="${control}"] [data-slot="select-value"]`)!.textContent
}

describe("SettingsView", () => {
  it("shows the stored values, the four languages in order and the version", async () => {
    useAppStore.setState({ settings: { ...defaultSettings, locale: "zh-Hant", theme: "dark", easyModeOpacity: 87 } })
    renderPage(<SettingsView />)
    expect(screen.getByText("Preferences")).toBeTruthy()
    expect(shownValue("locale")).toBe("繁體中文")
    expect(shownValue("theme")).toBe("Dark")
    expect(document.querySelector("[data-settings-opacity-value]")!.textContent).toBe("87%")
    expect(screen.getByRole("slider", { name: "Easy mode opacity" })).toBeTruthy()
    expect(document.querySelector("[data-settings-version]")!.textContent).toBe("0.3.2")
    expect(screen.getByText("Palvo")).toBeTruthy()

    await act(async () => fireEvent.click(document.querySelector<HTMLElement>('[data-settings-control="locale"]')!))
    const options = within(await screen.findByRole("listbox")).getAllByRole("option")
    expect(options.map((option) => option.textContent)).toEqual(["English", "简体中文", "繁體中文", "Français"])
  })

  it("passes the chosen language and theme to the store", async () => {
    const changes = stubChanges()
    renderPage(<SettingsView />)
    await choose("locale", "Français")
    expect(changes.setLocale).toHaveBeenCalledWith("fr")
    await choose("theme", "Dark")
    expect(changes.setTheme).toHaveBeenCalledWith("dark")
  })

  it("shows a refused change as a toast with the save fallback", async () => {
    const changes = stubChanges()
    changes.setTheme.mockImplementation(() => Promise.reject(new Error(" ")))
    renderPage(<SettingsView />)
    await choose("theme", "Light")
    await waitUntil(() => expect(toast.error).toHaveBeenCalledWith("Unable to save settings.", undefined))
  })

  it("sends the released opacity only when it differs from the stored one", async () => {
    const changes = stubChanges()
    useAppStore.setState({ settings: { ...defaultSettings, easyModeOpacity: 40 } })
    renderPage(<SettingsView />)
    const thumb = screen.getByRole("slider", { name: "Easy mode opacity" })
    await act(async () => fireEvent.keyDown(thumb, { key: "ArrowLeft" }))
    expect(changes.setEasyModeOpacity).toHaveBeenCalledWith(35)
    expect(document.querySelector("[data-settings-opacity-value]")!.textContent).toBe("35%")
  })
})
