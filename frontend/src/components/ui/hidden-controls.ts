// What the headless components add to the page on their own, made fit for assistive
// technology. A combobox's list brings hidden "Dismiss" buttons (for a screen reader's
// virtual cursor): they are named in the interface language. Popups bring focus guards,
// invisible Tab stops that keep the focus in order around them: they stay Tab stops, but are no
// longer hidden from assistive technology too, since an element that takes the focus while
// hidden from a screen reader leaves its user on nothing. Both are found as they are added.
const dismissSelector = '[role=button][aria-label="Dismiss"]:empty, [data-kit-dismiss]'
const guardSelector = "[data-base-ui-focus-guard][aria-hidden]"

export type HiddenControls = {
  // Names the Dismiss buttons again, after a change of language.
  relabel: () => void
  stop: () => void
}

export function fitHiddenControls(root: HTMLElement, dismissLabel: () => string): HiddenControls {
  const fit = (element: Element) => {
    if (element.matches(guardSelector)) element.removeAttribute("aria-hidden")
    if (element.matches(dismissSelector)) {
      element.setAttribute("data-kit-dismiss", "")
      element.setAttribute("aria-label", dismissLabel())
    }
  }
  const fitWithin = (element: Element) => {
    fit(element)
    if (element.firstElementChild !== null) element.querySelectorAll(`${dismissSelector}, ${guardSelector}`).forEach(fit)
  }
  fitWithin(root)
  const observer = new MutationObserver((records) => {
    for (const record of records) for (const node of record.addedNodes) if (node instanceof Element) fitWithin(node)
  })
  observer.observe(root, { childList: true, subtree: true })
  return {
    relabel: () => root.querySelectorAll("[data-kit-dismiss]").forEach(fit),
    stop: () => observer.disconnect(),
  }
}
