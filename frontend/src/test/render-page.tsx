// Renders a page component the way the bootstrap does: strict mode at the root, inside a
// fresh query cache. (React only replays effects for strict mode at the root.)
import { QueryClientProvider } from "@tanstack/react-query"
import { render } from "@testing-library/react"
import type { ReactElement, ReactNode } from "react"
import { createQueryClient } from "@/app/query-client"

export function renderPage(page: ReactElement) {
  const queryClient = createQueryClient()
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  )
  const view = render(page, { wrapper, reactStrictMode: true })
  return { ...view, queryClient }
}
