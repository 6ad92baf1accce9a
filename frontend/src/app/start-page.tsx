// Starts a page: forwards the console to the log, marks the document for its view and for
// reduced motion, keeps the root element's lang on the interface language, fits the
// components' own hidden controls for assistive technology, loads only that page's module and
// renders it in strict mode inside the page's query cache.
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query"
import { StrictMode, type ComponentType } from "react"
import { createRoot } from "react-dom/client"
import { chooseView, type PageView } from "@/app/view-choice"
import { markReducedMotion } from "@/lib/reduced-motion"
import { fitHiddenControls } from "@/components/ui/hidden-controls"
import { currentLanguage, followInterfaceLanguage, onInterfaceLanguageChange, translatorFor } from "@/i18n/text-resources"
import { forwardConsoleToLog } from "@/shell/console-forwarding"

const pageModules: Record<PageView, () => Promise<{ default: ComponentType }>> = {
  main: () => import("@/app/app"),
  "easy-mode": () => import("@/easy-mode/easy-mode-view"),
}

export async function startPage(search: string, rootElement: HTMLElement, queryClient: QueryClient): Promise<void> {
  forwardConsoleToLog()
  const view = chooseView(search)
  if (view === "easy-mode") document.documentElement.setAttribute("data-palvo-view", "easy-mode")
  else document.documentElement.removeAttribute("data-palvo-view")
  markReducedMotion(document.documentElement)
  followInterfaceLanguage(rootElement)
  const hiddenControls = fitHiddenControls(document.body, () => translatorFor(currentLanguage(), "app")("dismiss"))
  onInterfaceLanguageChange(hiddenControls.relabel)

  const { default: Page } = await pageModules[view]()
  createRoot(rootElement).render(
    <StrictMode>
      <QueryClientProvider client={queryClient}>
        <Page />
      </QueryClientProvider>
    </StrictMode>,
  )
}
