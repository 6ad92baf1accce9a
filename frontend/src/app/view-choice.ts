// Which page a window shows, from the `view` parameter of its own URL.
export type PageView = "main" | "easy-mode"

// The easy-mode page exactly when the first `view` value is "easy-mode"; anything else is the main page.
export function chooseView(search: string): PageView {
  return new URLSearchParams(search).get("view") === "easy-mode" ? "easy-mode" : "main"
}
