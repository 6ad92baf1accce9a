// The page's colour scheme: the class "light" or "dark" on the root element, where the style
// sheet's dark tokens hang. "system" follows the operating system through one media-query
// subscription, held exactly while "system" is the applied theme.
import type { Theme } from "@/bindings"

const darkSchemeQuery = "(prefers-color-scheme: dark)"

let stopFollowingSystem: (() => void) | null = null

function systemPrefersDark(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(darkSchemeQuery).matches
}

function setSchemeClass(scheme: "light" | "dark"): void {
  const root = document.documentElement
  root.classList.remove("light", "dark")
  root.classList.add(scheme)
}

function followSystem(): void {
  if (stopFollowingSystem || typeof window.matchMedia !== "function") return
  const query = window.matchMedia(darkSchemeQuery)
  const onChange = () => applyTheme("system")
  query.addEventListener("change", onChange)
  stopFollowingSystem = () => query.removeEventListener("change", onChange)
}

export function applyTheme(theme: Theme): void {
  const resolved = theme === "system" ? (systemPrefersDark() ? "dark" : "light") : theme
  setSchemeClass(resolved)
  if (theme === "system") {
    followSystem()
  } else if (stopFollowingSystem) {
    stopFollowingSystem()
    stopFollowingSystem = null
  }
}
