import { QueryClientProvider } from "@tanstack/react-query"
import { act, renderHook, waitFor } from "@testing-library/react"
import type { ReactNode } from "react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { createQueryClient } from "@/app/query-client"
import { useAppSyncEvents } from "@/app/use-app-sync-events"
import type { Settings } from "@/bindings"
import { currentLanguage, setInterfaceLanguage } from "@/i18n/text-resources"
import { useAppStore } from "@/store/app-store"
import { defaultSettings } from "@/store/settings-defaults"
import { emit, listenerCount, listenMock } from "@/test/fake-shell"

afterEach(async () => {
  vi.restoreAllMocks()
  useAppStore.setState(useAppStore.getInitialState(), true)
  await setInterfaceLanguage("en")
})

async function mountWithCache() {
  const client = createQueryClient()
  for (const key of [["tasks", "list", "{}", "2026-01-14", ""], ["projects", "list", "Unable to load projects"], ["other"]])
    client.setQueryData(key, [])
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>
  renderHook(() => useAppSyncEvents(), { wrapper })
  const events = ["palvo/settings-changed", "palvo/tasks-changed", "palvo/projects-changed"]
  await waitFor(() => expect(events.map(listenerCount)).toEqual([1, 1, 1]))
  const invalidated = () =>
    client
      .getQueryCache()
      .getAll()
      .filter((query) => query.state.isInvalidated)
      .map((query) => query.queryKey[0])
  return { client, invalidated }
}

describe("useAppSyncEvents", () => {
  it("subscribes to settings, tasks and projects in that order", async () => {
    await mountWithCache()
    expect(listenMock.mock.calls.map(([event]) => event)).toEqual([
      "palvo/settings-changed",
      "palvo/tasks-changed",
      "palvo/projects-changed",
    ])
  })

  it.each([
    ["palvo/tasks-changed", ["tasks"]],
    ["palvo/projects-changed", ["projects"]],
  ])("%s invalidates only the queries under %j", async (event, prefixes) => {
    const { invalidated } = await mountWithCache()
    act(() => emit(event))
    await waitFor(() => expect(invalidated()).toEqual(prefixes))
  })

  it("applies the settings payload as it came, also when it equals the current settings", async () => {
    await mountWithCache()
    const french: Settings = { ...defaultSettings, locale: "fr", projectOrder: [3, 1] }
    act(() => emit("palvo/settings-changed", french))
    await waitFor(() => expect(currentLanguage()).toBe("fr"))
    expect(useAppStore.getState().settings).toBe(french)
    const same = { ...french }
    act(() => emit("palvo/settings-changed", same))
    await waitFor(() => expect(useAppStore.getState().settings).toBe(same))
  })

  it("writes a failed reaction to the console", async () => {
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {})
    const { client } = await mountWithCache()
    vi.spyOn(client, "invalidateQueries").mockRejectedValue(new Error("cache gone"))
    useAppStore.setState({ applySettings: () => Promise.reject(new Error("no such language")) })
    act(() => {
      emit("palvo/tasks-changed")
      emit("palvo/projects-changed")
      emit("palvo/settings-changed", defaultSettings)
    })
    await waitFor(() =>
      expect(consoleError.mock.calls.map(([text]: unknown[]) => text)).toEqual([
        "Failed to refresh synced tasks",
        "Failed to refresh synced projects",
        "Failed to apply synced settings",
      ]),
    )
  })
})
