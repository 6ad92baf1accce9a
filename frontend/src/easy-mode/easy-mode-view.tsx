// The easy-mode page: the My Day card in a transparent window, fading to the stored opacity
// while the user works elsewhere. It keeps the last controller snapshot in its own store,
// follows the back end's change events, reports a failed desktop attachment once and hosts
// the page's one task editor, which covers the card below its header.
import { useCallback, useState, type CSSProperties, type DOMAttributes, type ReactNode } from "react"
import { useTranslation } from "react-i18next"
import { useStore } from "zustand"
import { useAppSyncEvents } from "@/app/use-app-sync-events"
import { AppToaster } from "@/components/app-toaster"
import { TooltipProvider } from "@/components/ui/tooltip"
import { EasyModeDockContent } from "@/easy-mode/easy-mode-dock-content"
import { EasyModeFrame } from "@/easy-mode/easy-mode-frame"
import { EasyModeUiStoreProvider } from "@/easy-mode/easy-mode-ui-store"
import { useAttachmentFallbackToast, useEasyModeSnapshotSync } from "@/easy-mode/use-easy-mode-snapshot"
import { useEasyModeDocking } from "@/easy-mode/use-easy-mode-docking"
import { useEasyModeDrag } from "@/easy-mode/use-easy-mode-drag"
import { useEasyModeOpacity } from "@/easy-mode/use-easy-mode-opacity"
import { useEasyModePinState } from "@/easy-mode/use-easy-mode-pin-state"
import { cn } from "@/lib/cn"
import { useLoadSettings } from "@/settings/use-load-settings"
import type { OpenTaskEditor } from "@/tasks/task-collection-view"
import { TaskEditorSheet } from "@/tasks/task-editor-sheet"
import { createTaskEditorStore } from "@/tasks/task-editor-store"

export default function EasyModeView() {
  return (
    <EasyModeUiStoreProvider>
      <EasyModePage />
    </EasyModeUiStoreProvider>
  )
}

// What the page root shows and how it takes the pointer. Docking fills these in: the root's
// pointer handlers, no pointer events while a dock animation runs, and the content (the card,
// the dock handle or the animated layer). A lone dock handle is centred and the visual root
// then has no box and no opacity of its own.
type EasyModeLayout = {
  content: ReactNode
  rootHandlers: Omit<DOMAttributes<HTMLDivElement>, "children" | "dangerouslySetInnerHTML">
  takesPointerEvents: boolean
  isLoneDockHandle: boolean
}

export function EasyModePage() {
  const { t } = useTranslation("easyMode")
  const [editorStore] = useState(createTaskEditorStore)
  const [editorContainer, setEditorContainer] = useState<HTMLDivElement | null>(null)
  const isEditorOpen = useStore(editorStore, (s) => s.open)
  useLoadSettings()
  useAppSyncEvents()
  useAttachmentFallbackToast(t("desktopAttachmentFallbackError"))
  useEasyModeSnapshotSync()
  const opacity = useEasyModeOpacity()
  const openTaskEditor = useCallback<OpenTaskEditor>(
    (request) => editorStore.getState().openEditor(request),
    [editorStore],
  )

  // Docking is on while the page counts as pinned.
  const docking = useEasyModeDocking(useEasyModePinState())
  const onHeaderPointerDown = useEasyModeDrag()

  // The one place that chooses what the page shows.
  const layout: EasyModeLayout = {
    content: (
      <EasyModeDockContent docking={docking}>
        <EasyModeFrame
          onOpenTaskEditor={openTaskEditor}
          onHeaderPointerDown={onHeaderPointerDown}
          isCoveredByEditor={isEditorOpen}
        />
      </EasyModeDockContent>
    ),
    rootHandlers: docking.rootHandlers,
    takesPointerEvents: docking.animation === null,
    isLoneDockHandle: docking.animation === null && docking.showsOnlyDockHandle,
  }

  return (
    <TooltipProvider delay={0}>
      <div
        data-slot="easy-mode-page"
        className={cn(
          "relative h-svh w-svw overflow-hidden bg-transparent",
          layout.isLoneDockHandle && "flex items-center justify-center",
        )}
        style={{ pointerEvents: layout.takesPointerEvents ? undefined : "none" }}
        {...layout.rootHandlers}
      >
        <div
          data-easy-mode-visual-root=""
          className={layout.isLoneDockHandle ? "contents" : "absolute inset-0"}
          style={layout.isLoneDockHandle ? undefined : ({ "--palvo-easy-mode-opacity": opacity } as CSSProperties)}
        >
          {layout.content}
          <div ref={setEditorContainer} data-slot="easy-mode-editor-container" />
          <TaskEditorSheet
            editorStore={editorStore}
            trigger={null}
            presentation="fullWindow"
            portalContainer={editorContainer}
          />
        </div>
        <AppToaster position="bottom-right" />
      </div>
    </TooltipProvider>
  )
}
