// My Day: quick add, three counters and the Today list of the tasks due today, with older open
// overdue tasks on request. The range and the checkbox are plain view state; the shell
// unmounts the view on navigation, which resets them.
import { CalendarIcon, CircleCheckIcon, CircleDashedIcon, ListChecksIcon, PlusIcon, SlidersHorizontalIcon } from "lucide-react"
import { useMemo, useRef, useState, type FormEvent, type ReactNode } from "react"
import { useTranslation } from "react-i18next"
import { Button } from "@/components/ui/button"
import { Checkbox } from "@/components/ui/checkbox"
import { Input } from "@/components/ui/input"
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "@/components/ui/select"
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip"
import { useCurrentDay } from "@/hooks/use-current-time"
import { endOfDayDueAt } from "@/lib/dates"
import { trimWhiteSpace } from "@/lib/white-space"
import { TaskCollectionContent, type OpenTaskEditor } from "@/tasks/task-collection-view"
import { resolveTaskCollectionPreset } from "@/tasks/task-collection-presets"
import { TaskEditorSheet } from "@/tasks/task-editor-sheet"
import { createTaskEditorStore } from "@/tasks/task-editor-store"
import { initialPastDueRange, isPastDueRange, pastDueRanges, useMyDayTasks, type PastDueRange } from "@/tasks/my-day-tasks"
import { useQuickAdd } from "@/tasks/use-quick-add"
import { useTaskCollectionContent } from "@/tasks/use-task-collection"

export function MyDayView() {
  const { t } = useTranslation("myDay")
  const { t: tShell } = useTranslation("shell")
  const referenceInstant = useCurrentDay()
  const [range, setRange] = useState<PastDueRange>(initialPastDueRange)
  const [showPastDue, setShowPastDue] = useState(false)
  const [config] = useState(() => resolveTaskCollectionPreset("myDay"))
  const myDay = useMyDayTasks(range, showPastDue, referenceInstant)
  const content = useTaskCollectionContent(myDay.filterState, referenceInstant)
  const { countStats } = myDay
  const stats = useMemo(() => countStats(content.tasks), [countStats, content.tasks])

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4">
      <QuickAdd />
      <div className="grid gap-3 sm:grid-cols-3">
        <CounterCard label={tShell("stats.dueToday")} icon={<CircleDashedIcon />} value={stats.activeDueToday} />
        <CounterCard label={t("completedToday")} icon={<CircleCheckIcon />} value={stats.completedDueToday} />
        <CounterCard
          label={<PastDueRangeSelect value={range} onChange={setRange} compact />}
          icon={<CalendarIcon />}
          value={stats.activePastDue}
        />
      </div>
      <section className="flex min-h-0 flex-1 flex-col rounded-xl border" data-slot="today-list">
        <div className="flex flex-wrap items-center justify-between gap-2 border-b px-4 py-2">
          <h2 className="flex items-center gap-2 text-sm font-medium">
            <ListChecksIcon className="size-4" />
            {tShell("todayList")}
          </h2>
          <div className="flex items-center gap-2">
            <label className="flex items-center gap-2 text-sm">
              <Checkbox checked={showPastDue} onCheckedChange={(checked) => setShowPastDue(checked)} />
              {t("overdueToggle")}
            </label>
            <PastDueRangeSelect value={range} onChange={setRange} disabled={!showPastDue} />
          </div>
        </div>
        <div className="flex min-h-0 flex-1 flex-col">
          <TaskCollectionContent config={config} {...content} isVisible={myDay.isVisible} />
        </div>
      </section>
    </div>
  )
}

function CounterCard({ label, icon, value }: { label: ReactNode; icon: ReactNode; value: number }) {
  return (
    <div className="flex flex-col gap-2 rounded-xl border bg-card p-4" data-slot="my-day-counter">
      {/* One height for a text label and the range select, so the numbers line up; a label
          stays on one line. */}
      <div className="flex h-7 items-center justify-between gap-2 text-sm text-muted-foreground [&>svg]:size-4 [&>svg]:shrink-0">
        {typeof label === "string" ? <span className="min-w-0 truncate">{label}</span> : label}
        {icon}
      </div>
      <div className="text-3xl font-semibold" data-slot="my-day-counter-value">
        {value}
      </div>
    </div>
  )
}

function PastDueRangeSelect({
  value,
  onChange,
  compact = false,
  disabled = false,
}: {
  value: PastDueRange
  onChange: (range: PastDueRange) => void
  compact?: boolean
  disabled?: boolean
}) {
  const { t } = useTranslation("myDay")
  const labels: Record<PastDueRange, string> = {
    yesterday: t("pastDueRange.yesterday"),
    "last-7-days": t("pastDueRange.last7Days"),
    "last-30-days": t("pastDueRange.last30Days"),
    all: t("pastDueRange.all"),
  }
  return (
    <Select
      value={value}
      disabled={disabled}
      onValueChange={(next) => {
        if (isPastDueRange(next)) onChange(next)
      }}
    >
      <SelectTrigger
        size="sm"
        aria-label={t("pastDueRangeLabel")}
        className={compact ? "h-7 border-0 px-0 text-muted-foreground shadow-none dark:bg-transparent" : undefined}
      >
        <SelectValue>{(current: PastDueRange) => labels[current]}</SelectValue>
      </SelectTrigger>
      <SelectContent align="start">
        {pastDueRanges.map((option) => (
          <SelectItem key={option} value={option}>
            {labels[option]}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  )
}

// Quick add with its label, adding through useQuickAdd. Without an editor callback, Details
// opens an editor of the form's own.
export function QuickAdd({ onOpenTaskEditor }: { onOpenTaskEditor?: OpenTaskEditor }) {
  const { t } = useTranslation("myDay")
  const quickAdd = useQuickAdd()
  return (
    <>
      <label htmlFor="quick-add-input" className="sr-only">
        {t("quickAdd")}
      </label>
      <QuickAddForm
        text={quickAdd.text}
        isAdding={quickAdd.isAdding}
        onTextChange={quickAdd.setText}
        onSubmit={quickAdd.submit}
        onOpenTaskEditor={onOpenTaskEditor}
      />
    </>
  )
}

type QuickAddFormProps = {
  text: string
  isAdding: boolean
  onTextChange: (text: string) => void
  // Resolves once the add has finished, true when one was started.
  onSubmit: () => Promise<boolean>
  onOpenTaskEditor?: OpenTaskEditor
}

export function QuickAddForm({ text, isAdding, onTextChange, onSubmit, onOpenTaskEditor }: QuickAddFormProps) {
  const { t } = useTranslation("myDay")
  const { t: tShell } = useTranslation("shell")
  const inputRef = useRef<HTMLInputElement>(null)
  const [detailsStore] = useState(createTaskEditorStore)

  const submit = (event: FormEvent) => {
    event.preventDefault()
    void onSubmit().then((started) => {
      // The input was disabled while adding; focus it again once it is enabled.
      if (started) setTimeout(() => inputRef.current?.focus(), 0)
    })
  }
  // Today at 23:59, taken when Details is pressed.
  const openDetails = () => {
    const request = { defaults: { dueAt: endOfDayDueAt() }, task: null }
    if (onOpenTaskEditor) onOpenTaskEditor(request)
    else detailsStore.getState().openEditor(request)
  }

  return (
    <>
      <form
        onSubmit={submit}
        className="flex h-11 items-center gap-1 rounded-xl border bg-background px-1.5 shadow-xs focus-within:border-ring focus-within:ring-[3px] focus-within:ring-ring/50"
      >
        <Tooltip>
          <TooltipTrigger
            render={
              <Button
                type="button"
                variant="secondary"
                size="icon-sm"
                aria-label={tShell("details")}
                data-task-editor-trigger=""
                onClick={openDetails}
              />
            }
          >
            <SlidersHorizontalIcon />
          </TooltipTrigger>
          <TooltipContent>{tShell("details")}</TooltipContent>
        </Tooltip>
        <Input
          id="quick-add-input"
          ref={inputRef}
          className="h-9 flex-1 border-0 bg-transparent shadow-none focus-visible:ring-0 dark:bg-transparent"
          placeholder={t("quickAddPlaceholder")}
          value={text}
          disabled={isAdding}
          autoComplete="off"
          onChange={(event) => onTextChange(event.target.value)}
        />
        <Tooltip>
          <TooltipTrigger
            render={
              <Button
                type="submit"
                size="icon-sm"
                aria-label={t("quickAdd")}
                disabled={isAdding || trimWhiteSpace(text) === ""}
              />
            }
          >
            <PlusIcon />
          </TooltipTrigger>
          <TooltipContent>{t("quickAdd")}</TooltipContent>
        </Tooltip>
      </form>
      {!onOpenTaskEditor && <TaskEditorSheet editorStore={detailsStore} trigger={null} />}
    </>
  )
}
