// The components' own hidden controls as assistive technology meets them: no focus guard both
// hidden and a Tab stop, and Dismiss buttons named in the language asked for, also when they
// come with a whole popup and after a change of language.
import { afterEach, describe, expect, it } from "vitest"
import { fitHiddenControls, type HiddenControls } from "@/components/ui/hidden-controls"

const guard = () => {
  const span = document.createElement("span")
  span.setAttribute("data-base-ui-focus-guard", "")
  span.setAttribute("aria-hidden", "true")
  span.tabIndex = 0
  return span
}
const dismiss = () => {
  const span = document.createElement("span")
  span.setAttribute("role", "button")
  span.setAttribute("aria-label", "Dismiss")
  return span
}
// Mutation records arrive in a microtask.
const settled = () => new Promise((resolve) => setTimeout(resolve, 0))

let controls: HiddenControls | undefined
afterEach(() => controls?.stop())

describe("fitHiddenControls", () => {
  it("keeps focus guards as Tab stops no longer hidden, whether there first, added alone or within a popup", async () => {
    const root = document.createElement("div")
    const first = guard()
    root.append(first)
    controls = fitHiddenControls(root, () => "Fermer")
    const alone = guard()
    const popup = document.createElement("div")
    popup.append(guard(), document.createElement("button"), guard())
    root.append(alone, popup)
    await settled()
    const guards = [...root.querySelectorAll<HTMLElement>("[data-base-ui-focus-guard]")]
    expect(guards).toHaveLength(4)
    expect(guards.map((element) => [element.getAttribute("aria-hidden"), element.tabIndex])).toEqual(Array(4).fill([null, 0]))
  })

  it("names Dismiss buttons in the language and again after a change of language", async () => {
    const root = document.createElement("div")
    let label = "Fermer"
    controls = fitHiddenControls(root, () => label)
    const list = document.createElement("div")
    list.append(dismiss())
    root.append(dismiss(), list)
    // A button of the page's own that happens to read "Dismiss" keeps its text.
    const own = document.createElement("button")
    own.textContent = "Dismiss"
    own.setAttribute("aria-label", "Dismiss")
    root.append(own)
    await settled()
    const names = () => [...root.querySelectorAll("[role=button]")].map((element) => element.getAttribute("aria-label"))
    expect(names()).toEqual(["Fermer", "Fermer"])
    label = "关闭"
    controls.relabel()
    expect(names()).toEqual(["关闭", "关闭"])
    expect(own.getAttribute("aria-label")).toBe("Dismiss")
  })
})
