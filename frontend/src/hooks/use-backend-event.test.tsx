import { act, renderHook, waitFor } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { useBackendEvent } from "@/hooks/use-backend-event"
import { emit, holdListens, listenerCount, listenMock, shellState, unlistenMock } from "@/test/fake-shell"

afterEach(() => {
  vi.restoreAllMocks()
})

const event = "palvo/tasks-changed"

describe("useBackendEvent", () => {
  it("delivers each event record to the latest handler without subscribing again", async () => {
    const first = vi.fn()
    const second = vi.fn()
    const { rerender } = renderHook(({ handler }) => useBackendEvent(event, handler), { initialProps: { handler: first } })
    await waitFor(() => expect(listenerCount(event)).toBe(1))
    rerender({ handler: second })
    act(() => emit(event, { n: 1 }))
    expect(first).not.toHaveBeenCalled()
    expect(second).toHaveBeenCalledWith({ event, id: 1, payload: { n: 1 } })
    expect(listenMock).toHaveBeenCalledTimes(1)
  })

  it("stops listening when the component goes", async () => {
    const { unmount } = renderHook(() => useBackendEvent(event, () => {}))
    await waitFor(() => expect(listenerCount(event)).toBe(1))
    unmount()
    expect(listenerCount(event)).toBe(0)
  })

  it("leaves no subscription when the component goes before the shell confirms", async () => {
    const pending = holdListens()
    const { unmount } = renderHook(() => useBackendEvent(event, () => {}))
    unmount()
    act(() => pending.forEach((listen) => listen.resolve()))
    await waitFor(() => expect(unlistenMock).toHaveBeenCalledWith(event))
    expect(listenerCount(event)).toBe(0)
  })

  it("moves to a new event name", async () => {
    const { rerender } = renderHook(({ name }) => useBackendEvent(name, () => {}), { initialProps: { name: event } })
    await waitFor(() => expect(listenerCount(event)).toBe(1))
    rerender({ name: "palvo/projects-changed" })
    await waitFor(() => expect(listenerCount("palvo/projects-changed")).toBe(1))
    expect(listenerCount(event)).toBe(0)
  })

  it("writes a failed subscription to the console and does not retry", async () => {
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {})
    const pending = holdListens()
    renderHook(() => useBackendEvent(event, () => {}))
    act(() => pending.forEach((listen) => listen.reject("event plugin refused")))
    await waitFor(() =>
      expect(consoleError).toHaveBeenCalledWith('Failed to listen for the "palvo/tasks-changed" event', "event plugin refused"),
    )
    expect(listenMock).toHaveBeenCalledTimes(1)
  })

  it("attempts nothing outside the shell", async () => {
    shellState.inShell = false
    const consoleError = vi.spyOn(console, "error")
    // The subscription starts in the effect, which the render has run.
    renderHook(() => useBackendEvent(event, () => {}))
    expect(listenMock).not.toHaveBeenCalled()
    expect(consoleError).not.toHaveBeenCalled()
  })
})
