// The entry module of both windows' pages: texts first (not awaited), then the page's query
// cache, then the page itself. A failed start leaves the page empty.
import "@/index.css"
import { createQueryClient } from "@/app/query-client"
import { startPage } from "@/app/start-page"
import { initTextResources } from "@/i18n/text-resources"

initTextResources().catch((error: unknown) => console.error("Failed to initialize text resources", error))
const queryClient = createQueryClient()

startPage(window.location.search, document.getElementById("root")!, queryClient).catch((error: unknown) => {
  console.error("Failed to start Palvo", error)
})
