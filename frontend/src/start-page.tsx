// Starts a page: marks the document for its view, loads only that page's module and renders it.
import { StrictMode, type ComponentType } from "react"
import { createRoot } from "react-dom/client"
import { chooseView, type PageView } from "@/view-choice"

const pageModules: Record<PageView, () => Promise<{ default: ComponentType }>> = {
  main: () => import("@/app"),
  "easy-mode": () => import("@/easy-mode/easy-mode-view"),
}

export async function startPage(search: string, rootElement: HTMLElement): Promise<void> {
  const view = chooseView(search)
  if (view === "easy-mode") document.documentElement.setAttribute("data-palvo-view", "easy-mode")
  else document.documentElement.removeAttribute("data-palvo-view")

  const { default: Page } = await pageModules[view]()
  createRoot(rootElement).render(
    <StrictMode>
      <Page />
    </StrictMode>,
  )
}
