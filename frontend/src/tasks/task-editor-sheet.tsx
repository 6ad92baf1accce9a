// The task editor: a side panel with every field of one task. Its store holds what is open and
// typed; the panel shows it, saves through the data layer and closes only once the shown lists
// are fresh. While a save runs nothing closes it.
import { CalendarIcon, FileTextIcon, FlagIcon, FolderIcon, PlusIcon } from "lucide-react"
import { useId, useRef, useState, type FormEvent, type ReactElement } from "react"
import { useTranslation } from "react-i18next"
import { useStore } from "zustand"
import type { Project, Task } from "@/bindings"
import { Button } from "@/components/ui/button"
import { Checkbox } from "@/components/ui/checkbox"
import { DateField } from "@/components/ui/date-field"
import {
  Combobox,
  ComboboxChip,
  ComboboxChips,
  ComboboxChipsInput,
  ComboboxContent,
  ComboboxEmpty,
  ComboboxItem,
  ComboboxList,
  ComboboxValue,
} from "@/components/ui/combobox"
import { Input } from "@/components/ui/input"
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "@/components/ui/select"
import { Separator } from "@/components/ui/separator"
import { Sheet, SheetContent, SheetFooter, SheetTitle, SheetTrigger } from "@/components/ui/sheet"
import { Textarea } from "@/components/ui/textarea"
import { cn } from "@/lib/cn"
import { firstDayOfWeek } from "@/lib/dates"
import { toErrorMessage, toErrorMessageOrNull } from "@/lib/error-message"
import { matchesSearch } from "@/lib/search-text"
import { trimWhiteSpace } from "@/lib/white-space"
import { useProjectList } from "@/projects/use-project-list"
import { PriorityBadge } from "@/tasks/priority-badge"
import {
  createTaskEditorStore,
  isTaskEditorDirty,
  type TaskEditorDefaults,
  type TaskEditorStore,
} from "@/tasks/task-editor-store"
import { taskPriorityLevels } from "@/tasks/task-priority"
import { useSaveTaskMutation } from "@/tasks/use-task-mutations"

export type TaskEditorPresentation = "default" | "fullWindow"

// Where the focus goes when the panel closes: as the panel's Popup takes it. By default the
// control focused before it opened.
export type TaskEditorFinalFocus = () => HTMLElement | true

type TaskEditorSheetProps = {
  task?: Task | null
  defaults?: TaskEditorDefaults
  editorStore?: TaskEditorStore
  // Absent: an "Add" button; null: no trigger, the store's openEditor opens the panel.
  trigger?: ReactElement | null
  isTriggerNativeButton?: boolean
  portalContainer?: HTMLElement | null
  presentation?: TaskEditorPresentation
  finalFocus?: TaskEditorFinalFocus
}

const noProjects: Project[] = []

export function TaskEditorSheet({
  task = null,
  defaults,
  editorStore,
  trigger,
  isTriggerNativeButton = true,
  portalContainer,
  presentation = "default",
  finalFocus,
}: TaskEditorSheetProps) {
  const { t } = useTranslation("tasks")
  const [ownStore] = useState(createTaskEditorStore)
  const store = editorStore ?? ownStore
  const open = useStore(store, (s) => s.open)
  const save = useSaveTaskMutation(t("saveError"))
  const saving = save.isPending

  const changeOpen = (next: boolean) => {
    if (saving) return
    if (next) store.getState().openEditor({ defaults, task })
    else store.getState().closeEditor()
  }

  const fullWindow = presentation === "fullWindow"
  const triggerElement =
    trigger === undefined ? (
      <Button variant="outline" size="sm">
        <PlusIcon />
        {t("addTask")}
      </Button>
    ) : (
      trigger
    )

  return (
    <Sheet
      open={open}
      onOpenChange={changeOpen}
      modal={!fullWindow}
      disablePointerDismissal={fullWindow || saving}
    >
      {triggerElement !== null && <SheetTrigger render={triggerElement} nativeButton={isTriggerNativeButton} />}
      <TaskEditorPanel
        store={store}
        save={save}
        fullWindow={fullWindow}
        portalContainer={portalContainer}
        finalFocus={finalFocus}
      />
    </Sheet>
  )
}

type TaskEditorPanelProps = {
  store: TaskEditorStore
  save: ReturnType<typeof useSaveTaskMutation>
  fullWindow: boolean
  portalContainer?: HTMLElement | null
  finalFocus?: TaskEditorFinalFocus
}

function TaskEditorPanel({ store, save, fullWindow, portalContainer, finalFocus }: TaskEditorPanelProps) {
  const { t, i18n } = useTranslation("tasks")
  const { t: tProjects } = useTranslation("projects")
  const state = useStore(store)
  const { form, task } = state
  const saving = save.isPending
  const titleRef = useRef<HTMLInputElement>(null)
  const dueRef = useRef<HTMLDivElement>(null)
  // Whether the due field holds some parts and not all, for the form as opened; a refused
  // save marks the field.
  const [dueState, setDueState] = useState({ of: state.initialForm, partial: false, refused: false })
  const due = dueState.of === state.initialForm ? dueState : { partial: false, refused: false }
  const titleErrorId = useId()

  const projectList = useProjectList(tProjects("loadError"), state.open)
  const projects = projectList.data ?? noProjects
  const projectError = toErrorMessageOrNull(projectList.error, tProjects("loadError"))
  const errorLine = state.formError ?? projectError
  const dirty = isTaskEditorDirty(state)

  const submit = (event: FormEvent) => {
    event.preventDefault()
    event.stopPropagation()
    if (saving) return
    // A due field with an empty part reads "" like a cleared one: refuse it rather than
    // dropping the due date.
    if (due.partial) {
      setDueState({ of: state.initialForm, partial: true, refused: true })
      dueRef.current?.querySelector<HTMLElement>("[role=spinbutton]")?.focus()
      return
    }
    const prepared = store.getState().prepareTaskSave(t("titleRequired"))
    if (prepared === null) return
    save.mutate(prepared, {
      onSuccess: () => store.getState().closeEditor(),
      onError: (error) => store.getState().setFormError(toErrorMessage(error, t("saveError"))),
    })
  }

  const projectName = (id: number) => projects.find((project) => project.id === id)?.name ?? `#${id}`

  return (
    <SheetContent
      side="right"
      showCloseButton={false}
      showOverlay={!fullWindow}
      portalContainer={portalContainer}
      initialFocus={titleRef}
      finalFocus={finalFocus ?? true}
      data-presentation={fullWindow ? "fullWindow" : "default"}
      // React events bubble through portals: a click here must not reach a table row.
      onClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => event.stopPropagation()}
      className={cn(
        "gap-0",
        fullWindow
          ? "inset-x-px top-[5.5rem] bottom-px h-auto w-auto rounded-b-xl border-0 shadow-none sm:max-w-none"
          : "w-[92vw] sm:max-w-lg",
      )}
    >
      <SheetTitle className="sr-only">{trimWhiteSpace(form.title) === "" ? t("detailsTitle") : trimWhiteSpace(form.title)}</SheetTitle>
      <form className="flex min-h-0 flex-1 flex-col" onSubmit={submit} noValidate>
        <div className="grid grid-cols-[1.25rem_1fr] items-center gap-3 p-4">
          <Checkbox
            className="size-5 rounded-full"
            aria-label={t("completed")}
            checked={form.completed}
            disabled={saving}
            onCheckedChange={(checked) => state.setCompleted(checked)}
          />
          <div className="relative">
            <label htmlFor={`${titleErrorId}-title`} className="sr-only">
              {t("title")}
            </label>
            <Input
              id={`${titleErrorId}-title`}
              ref={titleRef}
              className="h-10 text-lg md:text-lg"
              placeholder={t("titlePlaceholder")}
              value={form.title}
              disabled={saving}
              aria-invalid={state.titleError !== null || undefined}
              aria-describedby={state.titleError === null ? undefined : titleErrorId}
              onChange={(event) => state.setTitle(event.target.value)}
            />
            {state.titleError !== null && (
              <div
                id={titleErrorId}
                role="alert"
                className="absolute top-full left-0 z-10 mt-1 w-fit rounded-md bg-primary px-3 py-1.5 text-xs text-primary-foreground"
              >
                {state.titleError}
              </div>
            )}
          </div>
        </div>
        <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto px-4 pb-4">
          <Separator />
          <FieldRow icon={<FolderIcon />} label={t("projects")}>
            <Combobox
              multiple
              autoHighlight
              items={projects.map((project) => project.id)}
              value={form.projectIds}
              itemToStringLabel={projectName}
              filter={(id: number, query: string) => matchesSearch(projectName(id), query)}
              disabled={saving || projectList.isLoading}
              onValueChange={(ids) => state.setProjectIds((ids as unknown[]).filter((id): id is number => Number.isInteger(id)))}
            >
              <ComboboxChips role="group" aria-label={t("projectsSelected")}>
                <ComboboxValue>
                  {(ids: number[]) =>
                    ids.map((id) => (
                      <ComboboxChip key={id} aria-label={projectName(id)}>
                        {projectName(id)}
                      </ComboboxChip>
                    ))
                  }
                </ComboboxValue>
                <ComboboxChipsInput
                  placeholder={t("projectSearchPlaceholder")}
                  aria-label={t("projects")}
                  // Enter picks the highlighted project; with none it must not save the task.
                  onKeyDown={(event) => {
                    if (event.key === "Enter") event.preventDefault()
                  }}
                />
              </ComboboxChips>
              <ComboboxContent>
                {projectList.isLoading ? (
                  <div className="py-2 text-center text-sm text-muted-foreground">{t("loadingProjects")}</div>
                ) : (
                  <>
                    <ComboboxEmpty>{t("noProjectsAvailable")}</ComboboxEmpty>
                    <ComboboxList>
                      {(id: number) => (
                        <ComboboxItem key={id} value={id}>
                          {projectName(id)}
                        </ComboboxItem>
                      )}
                    </ComboboxList>
                  </>
                )}
              </ComboboxContent>
            </Combobox>
          </FieldRow>
          <FieldRow icon={<CalendarIcon />} label={t("dueTimestamp")}>
            <DateField
              ref={dueRef}
              kind="date-time"
              lang={i18n.language}
              weekStartsOn={firstDayOfWeek()}
              aria-label={t("dueTimestamp")}
              emptyLabel={t("collection.display.missingDueDateLabel")}
              value={form.dueAtInput}
              disabled={saving}
              aria-invalid={due.refused}
              onValueChange={(value) => state.setDueAtInput(value)}
              onPartialChange={(partial) => setDueState({ of: state.initialForm, partial, refused: false })}
            />
          </FieldRow>
          <FieldRow icon={<FlagIcon />} label={t("priority")}>
            <Select
              value={form.priority}
              disabled={saving}
              onValueChange={(value) => {
                if (typeof value === "string") state.setPriority(value)
              }}
            >
              <SelectTrigger aria-label={t("priority")} className="min-w-32">
                <SelectValue>{(value: string) => <PriorityBadge priority={Number(value)} />}</SelectValue>
              </SelectTrigger>
              <SelectContent align="start">
                {taskPriorityLevels.map((level) => (
                  <SelectItem key={level} value={String(level)}>
                    <PriorityBadge priority={level} />
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </FieldRow>
          <Separator />
          <div className="flex flex-col gap-2">
            <label htmlFor={`${titleErrorId}-description`} className="flex items-center gap-2 text-sm text-muted-foreground">
              <FileTextIcon className="size-4" />
              {t("description")}
            </label>
            <Textarea
              id={`${titleErrorId}-description`}
              className="min-h-[calc(5lh+1rem)]"
              placeholder={t("descriptionPlaceholder")}
              value={form.description}
              disabled={saving}
              onChange={(event) => state.setDescription(event.target.value)}
            />
          </div>
          {errorLine !== null && (
            <p role="alert" className="text-sm text-destructive">
              {errorLine}
            </p>
          )}
        </div>
        <SheetFooter className="flex-row justify-end border-t">
          <Button type="button" variant="outline" disabled={saving} onClick={() => state.closeEditor()}>
            {t("cancelTask")}
          </Button>
          <Button type="submit" disabled={saving || (task !== null && !dirty)}>
            {task === null ? t("saveTask") : t("saveChanges")}
          </Button>
        </SheetFooter>
      </form>
    </SheetContent>
  )
}

function FieldRow({
  icon,
  label,
  children,
}: {
  icon: ReactElement
  label: string
  children: ReactElement
}) {
  return (
    <div className="grid grid-cols-[6rem_1fr] items-start gap-3">
      <label className="flex h-9 items-center gap-2 text-sm text-muted-foreground [&_svg]:size-4">
        {icon}
        {label}
      </label>
      {children}
    </div>
  )
}
