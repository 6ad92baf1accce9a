// The entry module of both windows' pages.
import "@/index.css"
import { startPage } from "@/start-page"

startPage(window.location.search, document.getElementById("root")!).catch((error: unknown) => {
  console.error("Failed to start Palvo", error)
})
