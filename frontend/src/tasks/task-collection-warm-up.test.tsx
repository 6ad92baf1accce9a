import { act } from "@testing-library/react"
import { describe, expect, it } from "vitest"
import { warmTaskCollection } from "@/tasks/task-collection-warm-up"
import { invokeMock } from "@/test/fake-shell"

// Whether the container ever held the task collection over the warm-up.
function watch(container: HTMLElement) {
  const seen = { collection: false }
  const observer = new MutationObserver(() => {
    seen.collection ||= container.querySelector("[data-slot=task-collection]") !== null
  })
  observer.observe(container, { subtree: true, childList: true, characterData: true, attributes: true })
  return { seen, stop: () => observer.disconnect() }
}

describe("warmTaskCollection", () => {
  it("renders the Tasks page's content outside the document, then leaves nothing behind and asks for nothing", async () => {
    const container = document.createElement("div")
    const before = document.body.innerHTML
    const watched = watch(container)
    await act(() => warmTaskCollection(container).done)
    watched.stop()
    expect(watched.seen.collection).toBe(true)
    expect(container.childNodes).toHaveLength(0)
    expect(document.body.innerHTML).toBe(before)
    expect(invokeMock).not.toHaveBeenCalled()
  })

  it("renders nothing when cancelled before its first step", async () => {
    const container = document.createElement("div")
    const watched = watch(container)
    await act(() => {
      const warmUp = warmTaskCollection(container)
      warmUp.cancel()
      return warmUp.done
    })
    watched.stop()
    expect(watched.seen.collection).toBe(false)
    expect(container.childNodes).toHaveLength(0)
  })
})
