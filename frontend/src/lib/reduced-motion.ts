// Whether the user wants no motion: read once when the page starts, from the web view's
// "(prefers-reduced-motion)" (the desktop's animation switch), and held for the page's life.
// The page start marks the document with it, so the style sheet stops every transition and
// animation of the page and its kit; code that times motion itself asks prefersReducedMotion.
let reading: boolean | undefined

export function prefersReducedMotion(): boolean {
  reading ??= typeof window.matchMedia === "function" && window.matchMedia("(prefers-reduced-motion)").matches
  return reading
}

export const reducedMotionAttribute = "data-reduced-motion"

export function markReducedMotion(root: HTMLElement): void {
  if (prefersReducedMotion()) root.setAttribute(reducedMotionAttribute, "")
  else root.removeAttribute(reducedMotionAttribute)
}

// Tests start each case from a fresh reading.
export function forgetReducedMotionReading(): void {
  reading = undefined
}
