// The main page.
import { AppTitle } from "@/components/app-title"

export default function App() {
  return (
    <main className="p-6">
      <AppTitle />
    </main>
  )
}
