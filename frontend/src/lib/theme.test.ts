import { afterEach, describe, expect, it, vi } from "vitest"
import { applyTheme } from "@/lib/theme"
import { setMatchingMediaQueries } from "@/test/media-queries"

const darkQuery = "(prefers-color-scheme: dark)"

function rootClasses(): string[] {
  return [...document.documentElement.classList].filter((name) => name === "light" || name === "dark")
}

afterEach(() => {
  applyTheme("light")
  document.documentElement.classList.remove("light", "dark")
})

describe("applyTheme", () => {
  it.each([
    ["light", [], ["light"]],
    ["dark", [], ["dark"]],
    ["system", [], ["light"]],
    ["system", [darkQuery], ["dark"]],
  ] as const)("%s with matching queries %j puts %j on the root", (theme, queries, classes) => {
    setMatchingMediaQueries([...queries])
    document.documentElement.classList.add("light", "dark")
    applyTheme(theme)
    expect(rootClasses()).toEqual(classes)
  })

  it("follows the system with one listener while the theme is system, and stops after light", () => {
    let subscribed = 0
    const realMatchMedia = window.matchMedia.bind(window)
    const spy = vi.spyOn(window, "matchMedia").mockImplementation((query) => {
      const list = realMatchMedia(query)
      const add = list.addEventListener.bind(list)
      const remove = list.removeEventListener.bind(list)
      return Object.assign(Object.create(list), {
        addEventListener: (...args: Parameters<typeof add>) => (subscribed++, add(...args)),
        removeEventListener: (...args: Parameters<typeof remove>) => (subscribed--, remove(...args)),
      }) as MediaQueryList
    })
    applyTheme("system")
    applyTheme("system")
    applyTheme("dark")
    applyTheme("system")
    expect(subscribed).toBe(1)
    setMatchingMediaQueries([darkQuery])
    expect(rootClasses()).toEqual(["dark"])
    expect(subscribed).toBe(1)
    setMatchingMediaQueries([])
    expect(rootClasses()).toEqual(["light"])
    applyTheme("light")
    expect(subscribed).toBe(0)
    setMatchingMediaQueries([darkQuery])
    expect(rootClasses()).toEqual(["light"])
    spy.mockRestore()
  })
})
