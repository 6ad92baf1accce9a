// The row of filter controls above a task table: clear, status, due (with the custom range),
// priority and project, then the caller's trailing controls. Every change goes through
// applyTaskFilterChange; a choice in a menu leaves the menu open.
import { CalendarClockIcon, FlagIcon, FolderIcon, XIcon } from "lucide-react"
import { useEffect, useRef, type KeyboardEvent, type ReactElement, type ReactNode } from "react"
import { useTranslation } from "react-i18next"
import type { Project } from "@/bindings"
import { Badge } from "@/components/ui/badge"
import { Button } from "@/components/ui/button"
import { DateField } from "@/components/ui/date-field"
import {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuRadioGroup,
  DropdownMenuRadioItem,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu"
import { ToggleGroup, ToggleGroupItem } from "@/components/ui/toggle-group"
import { firstDayOfWeek } from "@/lib/dates"
import { PriorityBadge } from "@/tasks/priority-badge"
import {
  allTasksFilterState,
  applyTaskFilterChange,
  isDefaultTaskFilterState,
  taskDueFilters,
  toggleInAscendingList,
  type TaskDueFilter,
  type TaskFilterState,
  type TaskStatusFilter,
} from "@/tasks/task-filters"
import { taskPriorityLevels } from "@/tasks/task-priority"

type TaskFilterBarProps = {
  filterState: TaskFilterState
  isProjectFilterVisible?: boolean
  onChange: (next: TaskFilterState) => void
  projects: readonly Project[]
  trailing?: ReactNode
}

function useDueLabels(): Record<TaskDueFilter, string> {
  const { t } = useTranslation("tasks")
  return {
    any: t("filters.dueOptions.any"),
    overdue: t("filters.dueOptions.overdue"),
    today: t("filters.dueOptions.today"),
    upcoming: t("filters.dueOptions.upcoming"),
    "no-due": t("filters.dueOptions.noDue"),
    "has-due": t("filters.dueOptions.hasDue"),
    custom: t("filters.dueOptions.custom"),
  }
}

// Keys typed into a date field stay there, but Escape and Tab still reach the menu.
function keepKeysInField(event: KeyboardEvent) {
  if (event.key !== "Escape" && event.key !== "Tab") event.stopPropagation()
}

function firstTabbable(container: HTMLElement): HTMLElement | undefined {
  return [...container.querySelectorAll<HTMLElement>("button, input, [tabindex]")].find(
    (element) => element.tabIndex >= 0 && !element.matches(":disabled"),
  )
}

export function TaskFilterBar({
  filterState,
  isProjectFilterVisible = true,
  onChange,
  projects,
  trailing,
}: TaskFilterBarProps) {
  const { t, i18n } = useTranslation("tasks")
  const dueLabels = useDueLabels()
  const change = (partial: Partial<TaskFilterState>) => onChange(applyTaskFilterChange(filterState, partial))

  const shownState = isProjectFilterVisible ? filterState : { ...filterState, projectIds: [] }
  // "Clear filters" goes away with the filters; the focus it held goes to the bar's first
  // control, the status toggle now pressed ("All"), whichever toggle was the group's tab stop.
  const barRef = useRef<HTMLDivElement>(null)
  const refocusAfterClear = useRef(false)
  useEffect(() => {
    if (!refocusAfterClear.current) return
    refocusAfterClear.current = false
    const bar = barRef.current
    if (bar) (bar.querySelector<HTMLElement>("[data-slot=toggle-group-item][aria-pressed=true]") ?? firstTabbable(bar))?.focus()
  })
  const clear = () => {
    refocusAfterClear.current = barRef.current?.contains(document.activeElement) ?? false
    onChange({ ...allTasksFilterState, projectIds: isProjectFilterVisible ? [] : [...filterState.projectIds] })
  }
  const dueLabel = dueLabels[filterState.due] ?? dueLabels.any
  const priorityCount = filterState.priorities.length
  const projectCount = filterState.projectIds.length

  return (
    // ml-auto: when the toolbar wraps, the bar stays on the right of its own line.
    <div ref={barRef} className="ml-auto flex flex-wrap items-center justify-end gap-2" data-slot="task-filter-bar">
      {!isDefaultTaskFilterState(shownState) && (
        <Button variant="ghost" size="sm" onClick={clear}>
          <XIcon />
          {t("filters.clear")}
        </Button>
      )}
      <ToggleGroup
        variant="outline"
        size="sm"
        aria-label={t("filters.status")}
        value={[filterState.status]}
        onValueChange={(values) => {
          // Releasing the pressed toggle leaves the status as it is.
          if (values.length > 0) change({ status: values[values.length - 1] as TaskStatusFilter })
        }}
      >
        <ToggleGroupItem value="all">{t("filters.statusOptions.all")}</ToggleGroupItem>
        <ToggleGroupItem value="active">{t("filters.statusOptions.active")}</ToggleGroupItem>
        <ToggleGroupItem value="completed">{t("filters.statusOptions.completed")}</ToggleGroupItem>
      </ToggleGroup>

      <DropdownMenu>
        <DropdownMenuTrigger
          render={<Button variant="outline" size="sm" aria-label={`${t("filters.due")} ${dueLabel}`} />}
        >
          <CalendarClockIcon />
          {t("filters.due")}
          <Badge variant="secondary">{dueLabel}</Badge>
        </DropdownMenuTrigger>
        <DropdownMenuContent className="w-60">
          <DropdownMenuRadioGroup value={filterState.due} onValueChange={(due) => change({ due: due as TaskDueFilter })}>
            {taskDueFilters.map((due) => (
              <DropdownMenuRadioItem key={due} value={due}>
                {dueLabels[due]}
              </DropdownMenuRadioItem>
            ))}
          </DropdownMenuRadioGroup>
          {filterState.due === "custom" && (
            <div className="grid gap-2 border-t px-2 pt-2 pb-1">
              <RangeDateField
                lang={i18n.language}
                shortLabel={t("filters.customDueStartShort")}
                label={t("filters.customDueStart")}
                value={filterState.customDueStartDate}
                onChange={(customDueStartDate) => change({ customDueStartDate })}
              />
              <RangeDateField
                lang={i18n.language}
                shortLabel={t("filters.customDueEndShort")}
                label={t("filters.customDueEnd")}
                value={filterState.customDueEndDate}
                onChange={(customDueEndDate) => change({ customDueEndDate })}
              />
            </div>
          )}
        </DropdownMenuContent>
      </DropdownMenu>

      <DropdownMenu>
        <CountedMenuTrigger icon={<FlagIcon />} label={t("filters.priority")} count={priorityCount} />
        <DropdownMenuContent className="w-44">
          {taskPriorityLevels.map((level) => (
            <DropdownMenuCheckboxItem
              key={level}
              checked={filterState.priorities.includes(level)}
              onCheckedChange={(checked) =>
                change({ priorities: toggleInAscendingList(filterState.priorities, level, checked) })
              }
            >
              <PriorityBadge priority={level} />
            </DropdownMenuCheckboxItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>

      {isProjectFilterVisible && (
        <DropdownMenu>
          <CountedMenuTrigger icon={<FolderIcon />} label={t("filters.project")} count={projectCount} />
          <DropdownMenuContent className="w-52">
            {projects.length === 0 ? (
              <DropdownMenuItem disabled>{t("collection.noProjectsLabel")}</DropdownMenuItem>
            ) : (
              projects.map((project) => (
                <DropdownMenuCheckboxItem
                  key={project.id}
                  checked={filterState.projectIds.includes(project.id)}
                  onCheckedChange={(checked) =>
                    change({ projectIds: toggleInAscendingList(filterState.projectIds, project.id, checked) })
                  }
                >
                  {project.name}
                </DropdownMenuCheckboxItem>
              ))
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      {trailing}
    </div>
  )
}

// A menu button whose name and badge carry how many items are checked, when any are.
function CountedMenuTrigger({ icon, label, count }: { icon: ReactElement; label: string; count: number }) {
  return (
    <DropdownMenuTrigger
      render={<Button variant="outline" size="sm" aria-label={count > 0 ? `${label} ${count}` : label} />}
    >
      {icon}
      {label}
      {count > 0 && <Badge variant="secondary">{count}</Badge>}
    </DropdownMenuTrigger>
  )
}

function RangeDateField({
  lang,
  shortLabel,
  label,
  value,
  onChange,
}: {
  lang: string
  shortLabel: string
  label: string
  value: string
  onChange: (value: string) => void
}) {
  // Keys, clicks and presses inside the field and its calendar stay there: the menu neither
  // takes them as its own nor closes.
  return (
    <div
      className="grid grid-cols-[3rem_1fr] items-center gap-2 text-xs text-muted-foreground"
      onKeyDown={keepKeysInField}
      onClick={(event) => event.stopPropagation()}
      onPointerDown={(event) => event.stopPropagation()}
    >
      <span aria-hidden>{shortLabel}</span>
      <DateField
        kind="date"
        lang={lang}
        weekStartsOn={firstDayOfWeek()}
        aria-label={label}
        value={value}
        className="text-foreground"
        onValueChange={onChange}
      />
    </div>
  )
}
