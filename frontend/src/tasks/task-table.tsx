// The task table: a scrolling viewport with a sticky header of sort buttons and only the rows
// near the visible part rendered, each exactly rowHeight high. Rows are keyed by task id; a row
// click asks the view's one editor to open, so a row that unmounts takes no open panel with it.
import { useVirtualizer } from "@tanstack/react-virtual"
import { ArrowDownIcon, ArrowUpDownIcon, ArrowUpIcon, ListChecksIcon } from "lucide-react"
import { memo, useCallback, useEffect, useRef, type KeyboardEvent, type Ref } from "react"
import { useTranslation } from "react-i18next"
import { Button } from "@/components/ui/button"
import { Checkbox } from "@/components/ui/checkbox"
import { Skeleton } from "@/components/ui/skeleton"
import { cn } from "@/lib/cn"
import { isInDateRange } from "@/lib/dates"
import { prefersReducedMotion } from "@/lib/reduced-motion"
import { dueLabelSlot, useDueLabelTooltip } from "@/tasks/due-label-tooltip"
import { PriorityBadgeView } from "@/tasks/priority-badge"
import type { TaskEditorRequest } from "@/tasks/task-editor-store"
import {
  fallbackRenderedRows,
  spacerHeights,
  virtualizerInitialRect,
  virtualizerOverscan,
  type RenderedRow,
  type TaskRowView,
} from "@/tasks/task-table-model"
import { useCompletionFocus } from "@/tasks/use-completion-focus"
import type { TaskCompletionAction, TaskTableColumn, TaskTableModel } from "@/tasks/use-task-table"

type TaskTableProps = {
  table: TaskTableModel
  hasFrame?: boolean
  hasHeader?: boolean
  hasRowDividers?: boolean
  rowHeight?: number
  isLoading?: boolean
  onOpenTaskEditor: (request: TaskEditorRequest) => void
}

export function TaskTable({
  table,
  hasFrame = true,
  hasHeader = true,
  hasRowDividers = true,
  rowHeight = 64,
  isLoading = false,
  onOpenTaskEditor,
}: TaskTableProps) {
  const { t } = useTranslation("tasks")
  const viewportRef = useRef<HTMLDivElement>(null)
  const dueTooltip = useDueLabelTooltip()
  const { tasks, rowOf, columns, onCompletionChange: changeCompletion } = table
  const frameRef = useRef<HTMLDivElement>(null)
  const { noteCompletionChange, forgetCompletion, noteFocusedRow } = useCompletionFocus(tasks, frameRef)
  const onCompletionChange = useCallback<TaskCompletionAction>(
    (row, completed) => {
      noteCompletionChange(row)
      changeCompletion(row, completed)
    },
    [noteCompletionChange, changeCompletion],
  )
  // The virtualiser's functions change under it; this component is not memoised for it.
  // It keeps its own keys, the row indexes: every row has one height and each rendered row is
  // keyed by its task below, so a new list of as many tasks (every list after an edit) needs no
  // new layout of its rows, which would make an object for each of them.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: tasks.length,
    getScrollElement: () => viewportRef.current,
    estimateSize: () => rowHeight,
    overscan: virtualizerOverscan,
    initialRect: virtualizerInitialRect,
  })

  if (tasks.length === 0 && isLoading) return <LoadingState hasFrame={hasFrame} label={t("collection.loadingLabel")} />
  if (tasks.length === 0)
    return (
      <EmptyState
        frameRef={frameRef}
        hasFrame={hasFrame}
        title={t("collection.emptyTitle")}
        description={t("collection.emptyDescription")}
      />
    )

  const items = virtualizer.getVirtualItems()
  const rendered: RenderedRow[] = items.length > 0 ? items : fallbackRenderedRows(tasks.length, rowHeight)
  const spacers = spacerHeights(rendered, tasks.length * rowHeight)
  const minWidth = columns.reduce((sum, column) => sum + column.width, 0)
  const fluid = table.fluidTitleColumn
  const dividerClass = hasRowDividers ? "border-b" : ""

  // The rounded frame clips from outside the scrolling box: a scroller with rounded corners of
  // its own is painted again whole on every scroll step.
  return (
    <div
      ref={frameRef}
      data-slot="task-table-frame"
      onFocus={noteFocusedRow}
      className={cn("flex min-h-80 flex-1 flex-col overflow-hidden", hasFrame && "rounded-xl border")}
    >
      <div
        ref={viewportRef}
        data-slot="task-table-viewport"
        className="relative min-h-0 flex-1 overflow-auto"
        {...dueTooltip.viewportProps}
      >
        <table
          className={cn("w-full border-separate border-spacing-0 text-sm", fluid ? "table-auto" : "table-fixed")}
          style={{ minWidth }}
        >
          <colgroup>
            {columns.map((column) => (
              <col
                key={column.id}
                style={fluid && (column.id === "title" || column.id === "dueAt") ? undefined : { width: column.width }}
              />
            ))}
          </colgroup>
          {hasHeader && (
            <thead className="sticky top-0 z-10 bg-background">
              <tr>
                {columns.map((column) => (
                  <HeaderCell key={column.id} column={column} table={table} />
                ))}
              </tr>
            </thead>
          )}
          <tbody>
            {spacers.top > 0 && <SpacerRow height={spacers.top} span={columns.length} className={dividerClass} />}
            {rendered.map((item) => {
              const row = rowOf(tasks[item.index])
              const last = item.index === tasks.length - 1
              return (
                <TaskTableRow
                  key={row.id}
                  row={row}
                  columns={columns}
                  rowHeight={rowHeight}
                  fluid={fluid}
                  hasDivider={hasRowDividers && !last}
                  showDescription={table.isTaskDescriptionVisible}
                  onCompletionChange={onCompletionChange}
                  onFocusMoved={forgetCompletion}
                  onOpenTaskEditor={onOpenTaskEditor}
                />
              )
            })}
            {spacers.bottom > 0 && <SpacerRow height={spacers.bottom} span={columns.length} className="" />}
          </tbody>
        </table>
        {dueTooltip.tooltip}
      </div>
    </div>
  )
}

function HeaderCell({ column, table }: { column: TaskTableColumn; table: TaskTableModel }) {
  const { t } = useTranslation("tasks")
  const entry = table.sorting.find((sorting) => sorting.id === column.id)
  const Icon = entry === undefined ? ArrowUpDownIcon : entry.desc ? ArrowDownIcon : ArrowUpIcon
  const alignEnd = table.fluidTitleColumn && column.id === "dueAt"
  return (
    <th
      scope="col"
      aria-sort={entry === undefined ? undefined : entry.desc ? "descending" : "ascending"}
      className={cn("h-10 border-b px-2 text-left font-medium text-muted-foreground", alignEnd && "text-right")}
    >
      <Button
        variant="ghost"
        size="sm"
        className="-ml-1 px-1.5"
        aria-label={t("collection.sortByLabel", { columnLabel: column.label })}
        onClick={() => table.toggleSorting(column.id)}
      >
        {column.label}
        <Icon className="size-3.5" />
      </Button>
    </th>
  )
}

function SpacerRow({ height, span, className }: { height: number; span: number; className: string }) {
  return (
    <tr aria-hidden data-slot="task-table-spacer" style={{ height }}>
      <td colSpan={span} className={cn("p-0", className)} />
    </tr>
  )
}

type TaskTableRowProps = {
  row: TaskRowView
  columns: TaskTableColumn[]
  rowHeight: number
  fluid: boolean
  hasDivider: boolean
  showDescription: boolean
  onCompletionChange: TaskCompletionAction
  // The focus left the row's checkbox for another element.
  onFocusMoved: () => void
  onOpenTaskEditor: (request: TaskEditorRequest) => void
}

const TaskTableRow = memo(function TaskTableRow({
  row,
  columns,
  rowHeight,
  fluid,
  hasDivider,
  showDescription,
  onCompletionChange,
  onFocusMoved,
  onOpenTaskEditor,
}: TaskTableRowProps) {
  const open = () => onOpenTaskEditor({ task: row.sourceTask })
  const openByKey = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget) return
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault()
      open()
    }
  }
  const cellClass = cn("px-2 align-middle", hasDivider && "border-b")
  return (
    <tr
      data-slot="task-table-row"
      data-task-id={row.id}
      tabIndex={0}
      style={{ height: rowHeight }}
      className="cursor-pointer hover:bg-muted/50 focus-visible:bg-muted/50 focus-visible:outline-2 focus-visible:-outline-offset-2"
      onClick={open}
      onKeyDown={openByKey}
    >
      {columns.map((column) => {
        switch (column.id) {
          case "title":
            return (
              <td key="title" className={cn(cellClass, fluid && "w-full max-w-0")}>
                <TitleCell
                  row={row}
                  showDescription={showDescription}
                  onCompletionChange={onCompletionChange}
                  onFocusMoved={onFocusMoved}
                />
              </td>
            )
          case "dueAt":
            return (
              <td
                key="dueAt"
                className={cn(cellClass, "whitespace-nowrap", fluid && "w-px text-right")}
                data-overdue={row.isOverdue || undefined}
              >
                <DueLabel row={row} />
              </td>
            )
          case "priority":
            return (
              <td key="priority" className={cellClass}>
                <PriorityBadgeView priority={row.priority} label={row.priorityLabel} />
              </td>
            )
          case "createdAt":
            return (
              <td key="createdAt" className={cn(cellClass, "text-muted-foreground")}>
                {row.createdAtLabel}
              </td>
            )
          case "updatedAt":
            return (
              <td key="updatedAt" className={cn(cellClass, "text-muted-foreground")}>
                {row.updatedAtLabel}
              </td>
            )
        }
      })}
    </tr>
  )
})

function TitleCell({
  row,
  showDescription,
  onCompletionChange,
  onFocusMoved,
}: {
  row: TaskRowView
  showDescription: boolean
  onCompletionChange: TaskCompletionAction
  onFocusMoved: () => void
}) {
  const strikeRef = useRef<HTMLSpanElement>(null)
  // No transition on the first paint: a row shown completed is struck at once.
  useEffect(() => {
    const strike = strikeRef.current
    if (strike) strike.style.transitionDuration = prefersReducedMotion() ? "0s" : "0.22s"
  }, [])
  // The checkbox's hidden input is fixed to the window by default, which gives each row an
  // element of its own for the compositor to place on every scroll step; it stays in the row.
  return (
    <div className="flex min-w-0 items-center gap-3 [&>input]:absolute!">
      <Checkbox
        className="size-5 rounded-full"
        aria-label={row.title}
        checked={row.isCompleted}
        onCheckedChange={(checked) => onCompletionChange(row, checked)}
        onClick={(event) => event.stopPropagation()}
        onKeyDown={(event) => event.stopPropagation()}
        onBlur={(event) => {
          if (event.relatedTarget !== null) onFocusMoved()
        }}
      />
      <div className="min-w-0 flex-1">
        <div className="relative w-fit max-w-full">
          <div
            data-slot="task-title"
            className={cn("truncate font-medium", row.isCompleted && "text-muted-foreground")}
          >
            {row.title}
          </div>
          <span
            ref={strikeRef}
            aria-hidden
            data-slot="task-strike"
            className="pointer-events-none absolute top-1/2 left-0 h-px bg-current transition-[width] duration-0 ease-out"
            style={{ width: row.isCompleted ? "100%" : "0%" }}
          />
        </div>
        {showDescription && row.description !== null && row.description !== "" && (
          <div data-slot="task-description" className="truncate text-xs text-muted-foreground">
            {row.description}
          </div>
        )}
      </div>
    </div>
  )
}

// The full instant is the label's accessible name and, through the table's one tooltip, its
// tooltip.
function DueLabel({ row }: { row: TaskRowView }) {
  const tone = row.isOverdue ? "text-destructive" : "text-muted-foreground"
  // No instant to give a machine form or a full text to: the label alone says so.
  if (row.dueAt === null || !isInDateRange(row.dueAt)) return <span className={tone}>{row.dueAtLabel}</span>
  return (
    <time
      data-slot={dueLabelSlot}
      dateTime={new Date(row.dueAt * 1000).toISOString()}
      tabIndex={0}
      aria-label={row.dueAtFullLabel}
      className={cn("rounded-sm outline-none focus-visible:ring-2 focus-visible:ring-ring/50", tone)}
    >
      {row.dueAtLabel}
    </time>
  )
}

function LoadingState({ hasFrame, label }: { hasFrame: boolean; label: string }) {
  return (
    <div role="status" className={cn("flex min-h-80 flex-col gap-3 p-4", hasFrame && "rounded-xl border")}>
      <p aria-hidden className="text-xs text-muted-foreground">
        {label}
      </p>
      <span className="sr-only">{label}</span>
      {Array.from({ length: 6 }, (_, index) => (
        <Skeleton key={index} className="h-10 w-full" />
      ))}
    </div>
  )
}

// Focusable from script: it takes the focus when a completion empties the list.
function EmptyState({
  frameRef,
  hasFrame,
  title,
  description,
}: {
  frameRef: Ref<HTMLDivElement>
  hasFrame: boolean
  title: string
  description: string
}) {
  return (
    <div
      ref={frameRef}
      tabIndex={-1}
      data-slot="task-table-empty"
      className={cn("flex min-h-80 flex-col items-center justify-center gap-2 p-6 text-center", hasFrame && "rounded-xl border")}
    >
      <div className="flex size-10 items-center justify-center rounded-md bg-muted text-muted-foreground">
        <ListChecksIcon className="size-5" />
      </div>
      <p className="font-medium">{title}</p>
      <p className="text-sm text-muted-foreground">{description}</p>
    </div>
  )
}
