// The easy-mode page: a placeholder until the Easy mode work builds it. It already follows the
// back end's change events and hosts its toasts like the finished page will.
import { useAppSyncEvents } from "@/app/use-app-sync-events"
import { AppIcon } from "@/components/app-icon"
import { AppToaster } from "@/components/app-toaster"

export default function EasyModeView() {
  useAppSyncEvents()
  return (
    <main data-placeholder-view="easy-mode" className="p-4">
      <AppIcon enablePointerDownCelebration className="size-12" />
      <AppToaster position="bottom-right" />
    </main>
  )
}
