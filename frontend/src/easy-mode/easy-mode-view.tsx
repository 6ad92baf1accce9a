// The easy-mode page.
import { AppTitle } from "@/components/app-title"

export default function EasyModeView() {
  return (
    <main className="p-4">
      <AppTitle />
    </main>
  )
}
