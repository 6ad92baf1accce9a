// The easy-mode card: a header with the icon, "My Day", today's counts and the pin; quick add
// and today's tasks; and a footer that opens My Day in the main window. The header is the
// window's drag region: whoever moves the window passes its pointer-down handler in.
import { ArrowUpRightIcon } from "lucide-react"
import type { PointerEventHandler } from "react"
import { useTranslation } from "react-i18next"
import type { Task } from "@/bindings"
import { AppIcon } from "@/components/app-icon"
import { showErrorToast } from "@/components/error-toast"
import { Button } from "@/components/ui/button"
import { Separator } from "@/components/ui/separator"
import { showMyDayWindow } from "@/easy-mode/easy-mode-commands"
import { useEasyModeUiStoreApi } from "@/easy-mode/easy-mode-ui-store"
import { PinToggle } from "@/easy-mode/stick-to-top-toggle"
import { useEasyModePinState } from "@/easy-mode/use-easy-mode-pin-state"
import { useStickToTop } from "@/easy-mode/use-stick-to-top"
import { useCurrentDay } from "@/hooks/use-current-time"
import { cn } from "@/lib/cn"
import { countMyDayStats } from "@/tasks/my-day-stats"
import { QuickAdd } from "@/tasks/my-day-view"
import { TaskCollectionView, type OpenTaskEditor } from "@/tasks/task-collection-view"
import { todayFilterState } from "@/tasks/task-filters"
import { useTaskList } from "@/tasks/use-task-list"

type EasyModeFrameProps = {
  // Opens the page's one task editor, for quick add's Details and for a row.
  onOpenTaskEditor: OpenTaskEditor
  onHeaderPointerDown?: PointerEventHandler<HTMLElement>
  // The task editor covers everything below the header: it takes no focus and no key then.
  isCoveredByEditor?: boolean
}

const noTasks: Task[] = []

export function EasyModeFrame({ onOpenTaskEditor, onHeaderPointerDown, isCoveredByEditor = false }: EasyModeFrameProps) {
  const { t } = useTranslation()
  const { t: tNavigation } = useTranslation("navigation")
  const { t: tTasks } = useTranslation("tasks")
  const referenceInstant = useCurrentDay()
  // The list below asks for the same entry: same filter, day and fallback text.
  const today = useTaskList(todayFilterState, tTasks("collection.listingErrorFallback"), referenceInstant)
  const stats = countMyDayStats(today.data?.tasks ?? noTasks, referenceInstant)
  const isMyDayComplete = stats.completedDueToday > 0 && stats.activeDueToday === 0

  return (
    <section
      aria-label={t("name")}
      data-slot="easy-mode-frame"
      className="flex size-full flex-col overflow-hidden rounded-card border border-foreground/20 bg-background text-foreground"
    >
      <header
        data-easy-mode-drag-region=""
        onPointerDown={onHeaderPointerDown}
        className="flex h-22 shrink-0 items-center justify-between gap-3 border-b px-4 select-none"
      >
        <h1 className="flex min-w-0 items-center gap-3">
          <AppIcon
            isMyDayComplete={isMyDayComplete}
            enablePointerDownCelebration
            className="size-14 shrink-0 cursor-grab"
          />
          <span className="truncate text-[30px] leading-tight font-bold">{tNavigation("myDay")}</span>
        </h1>
        <div className="flex shrink-0 items-center gap-2">
          <EasyModeCounts active={stats.activeDueToday} completed={stats.completedDueToday} />
          <EasyModePinButton />
        </div>
      </header>
      <div inert={isCoveredByEditor} className="flex min-h-0 flex-1 flex-col gap-3 p-4">
        <QuickAdd onOpenTaskEditor={onOpenTaskEditor} />
        <TaskCollectionView preset="easyMode" onOpenTaskEditor={onOpenTaskEditor} />
      </div>
      <footer inert={isCoveredByEditor} className="h-14 shrink-0 border-t">
        <PlanMyDayButton />
      </footer>
    </section>
  )
}

const countTones = {
  due: "bg-blue-50 text-blue-700 dark:bg-blue-950 dark:text-blue-300",
  completed: "bg-green-50 text-green-700 dark:bg-green-950 dark:text-green-300",
}

function CountBadge({ label, value, tone }: { label: string; value: number; tone: keyof typeof countTones }) {
  return (
    <span
      aria-label={`${label}: ${value}`}
      data-slot={`easy-mode-${tone}-count`}
      className={cn(
        "inline-flex h-11 min-w-11 items-center justify-center rounded-full px-3 text-[18px] font-semibold",
        countTones[tone],
      )}
    >
      {value}
    </span>
  )
}

// Blue for what is still open today, green for what is done; without open tasks only the green.
function EasyModeCounts({ active, completed }: { active: number; completed: number }) {
  const { t: tShell } = useTranslation("shell")
  const { t: tMyDay } = useTranslation("myDay")
  const dueLabel = tShell("stats.dueToday")
  const completedLabel = tMyDay("completedToday")
  const completedBadge = <CountBadge label={completedLabel} value={completed} tone="completed" />
  if (active === 0)
    return (
      <div role="group" aria-label={completedLabel} className="flex items-center">
        {completedBadge}
      </div>
    )
  return (
    <div role="group" aria-label={`${dueLabel}, ${completedLabel}`} className="flex items-center gap-1.5">
      <CountBadge label={dueLabel} value={active} tone="due" />
      <Separator orientation="vertical" className="h-6" />
      {completedBadge}
    </div>
  )
}

// Pressed while the page counts as pinned. A press always asks for the opposite of the stored
// mode, so after a failed desktop attachment (pressed, stored mode desktop) it asks for the top.
function EasyModePinButton() {
  const { t } = useTranslation("easyMode")
  const store = useEasyModeUiStoreApi()
  const isPinned = useEasyModePinState()
  const { toggle } = useStickToTop({
    fallback: t("pinError"),
    onSnapshot: (snapshot) => store.getState().setControllerSnapshot(snapshot),
  })
  return (
    <PinToggle className="size-11 min-w-11" iconClassName="size-5" pressed={isPinned} onPressedChange={() => void toggle()} />
  )
}

function PlanMyDayButton() {
  const { t } = useTranslation("easyMode")
  const planMyDay = async () => {
    const fallback = t("openMyDayError")
    try {
      await showMyDayWindow()
    } catch (error) {
      showErrorToast(error, fallback)
    }
  }
  return (
    <Button
      variant="ghost"
      className="size-full rounded-none text-base font-semibold text-emerald-700"
      onClick={() => void planMyDay()}
    >
      <ArrowUpRightIcon />
      {t("planMyDayButton")}
    </Button>
  )
}
