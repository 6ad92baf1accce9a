// The task editor: a side panel with every field of one task. Its store holds what is open and
// typed; the panel shows it, saves through the data layer and closes only once the shown lists
// are fresh. While a save runs nothing closes it.
import { Button as ButtonPrimitive } from "@base-ui/react/button"
import { CalendarIcon, FileTextIcon, FlagIcon, FolderIcon, PlusIcon } from "lucide-react"
import { memo, useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type FormEvent, type ReactElement, type ReactNode, type Ref, type RefObject } from "react"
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
import { Sheet, SheetContent, SheetFooter, SheetTitle } from "@/components/ui/sheet"
import { Textarea } from "@/components/ui/textarea"
import { useFocusGuardWrap } from "@/components/ui/use-focus-guard-wrap"
import { useMounted } from "@/hooks/use-mounted"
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
import { startTypeAhead, takeTypedAhead } from "@/tasks/task-editor-type-ahead"
import { useSaveTaskMutation } from "@/tasks/use-task-mutations"

export type TaskEditorPresentation = "default" | "fullWindow"

// Waited for the panel of a trigger pressed while a save ran before its keys go back to the page.
const unclaimedTypeAheadMs = 1000

// Where the focus goes when the panel closes: as the panel's Popup takes it. By default the
// panel's trigger, or with none the control focused before it opened.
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

// A task editor panel that is shown, not sliding out.
const shownPanel = "[data-slot=sheet-content]:not([data-closed])"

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

  // Whether a save runs, known from the moment it is sent (the mutation's state reaches a render
  // a moment later, and a press or a key may come before it).
  const saveRunningRef = useRef(false)

  const changeOpen = (next: boolean, { reason }: { reason: string }) => {
    if (saveRunningRef.current) return
    if (!next && reason === "outside-press" && pressTakenRef.current) return
    if (next) store.getState().openEditor({ defaults, task })
    else store.getState().closeEditor()
  }

  // A press taken by the overlay while a save runs, on an editor trigger beneath it ("Add
  // task", "Details"): once the save is done that trigger's panel opens, once, and its title
  // receives the keys typed meanwhile. This panel's own trigger starts the next task in place;
  // another trigger is pressed after this panel closes.
  const triggerRef = useRef<HTMLElement>(null)
  const pending = useRef<{ trigger: HTMLElement; endTypeAhead: () => void } | null>(null)
  // The rest of that press (its release may come once the next task's panel is there) does not
  // dismiss a panel; the next press anywhere ends it.
  const pressTakenRef = useRef(false)
  const pressOverlay = (event: PointerEvent) => {
    if (!saveRunningRef.current || pending.current !== null) return
    const beneath = document.elementsFromPoint(event.clientX, event.clientY)
    const trigger = beneath.map((element) => element.closest<HTMLElement>("[data-task-editor-trigger]")).find(Boolean)
    if (!trigger) return
    pending.current = { trigger, endTypeAhead: startTypeAhead() }
    pressTakenRef.current = true
    window.addEventListener("pointerdown", () => (pressTakenRef.current = false), { capture: true, once: true })
  }
  useEffect(() => () => pending.current?.endTypeAhead(), [])
  const settle = (saved: boolean) => {
    saveRunningRef.current = false
    const next = pending.current
    pending.current = null
    if (!saved) {
      next?.endTypeAhead()
      return
    }
    if (next !== null && next.trigger === triggerRef.current) {
      store.getState().openEditor({ defaults, task })
      return
    }
    if (next === null || !next.trigger.isConnected || next.trigger.matches(":disabled")) {
      next?.endTypeAhead()
      store.getState().closeEditor()
      return
    }
    handingOverRef.current = true
    store.getState().closeEditor()
    next.trigger.click()
    // That trigger's panel takes the keys as its title takes the focus; should none open, the
    // keys go back to the page.
    window.setTimeout(next.endTypeAhead, unclaimedTypeAheadMs)
  }

  // Closed for another trigger's panel, this one leaves the focus where that panel put it. So
  // does a panel that ends sliding out once a panel is shown again (this one, or another whose
  // title has taken the focus meanwhile): its focus return comes after that title's.
  const handingOverRef = useRef(false)
  // The control that had the focus when the store opened the panel (a row, "Details"): the
  // title takes the focus in the panel's first commit, before the component kit notes what was
  // focused, so the kit alone would give the focus back to the page's body. Opened again while
  // still shown (its own trigger pressed during its save), the panel keeps the control it
  // had and is no longer closing for another panel.
  const openerRef = useRef<HTMLElement | null>(null)
  const focusOnClose = () => {
    const handingOver = handingOverRef.current
    handingOverRef.current = false
    if (handingOver || store.getState().open || document.activeElement?.closest(shownPanel)) return false
    const chosen = finalFocus?.() ?? triggerRef.current ?? true
    const opener = openerRef.current
    return chosen === true && opener?.isConnected ? opener : chosen
  }
  useEffect(
    () =>
      store.subscribe((state, previous) => {
        if (!state.open || previous.open) return
        handingOverRef.current = false
        const active = document.activeElement
        if (!(active instanceof HTMLElement) || active === document.body) openerRef.current = null
        else if (!active.closest(shownPanel)) openerRef.current = active
      }),
    [store],
  )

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

  // The trigger opens the panel through the store, as any other caller of openEditor does: the
  // panel then opens in one render, without the component kit's trigger bookkeeping first.
  const openFromTrigger = () => {
    if (!saveRunningRef.current) store.getState().openEditor({ defaults, task })
  }

  return (
    <Sheet
      open={open}
      onOpenChange={changeOpen}
      modal={!fullWindow}
      disablePointerDismissal={fullWindow || saving}
    >
      {triggerElement !== null && (
        <ButtonPrimitive
          ref={triggerRef}
          render={triggerElement}
          nativeButton={isTriggerNativeButton}
          aria-haspopup="dialog"
          aria-expanded={open}
          data-task-editor-trigger=""
          onClick={openFromTrigger}
        />
      )}
      <TaskEditorPanel
        store={store}
        save={save}
        saveRunningRef={saveRunningRef}
        fullWindow={fullWindow}
        portalContainer={portalContainer}
        finalFocus={focusOnClose}
        onOverlayPointerDown={pressOverlay}
        onSettled={settle}
      />
    </Sheet>
  )
}

type TaskEditorPanelProps = {
  store: TaskEditorStore
  save: ReturnType<typeof useSaveTaskMutation>
  // Set while a save runs, from the moment it is sent.
  saveRunningRef: RefObject<boolean>
  fullWindow: boolean
  portalContainer?: HTMLElement | null
  finalFocus: () => HTMLElement | boolean
  onOverlayPointerDown: (event: PointerEvent) => void
  // After a save: true once it is stored and the lists are fresh (the panel is to close or
  // start the next task), false when it failed.
  onSettled: (saved: boolean) => void
}

function TaskEditorPanel({
  store,
  save,
  saveRunningRef,
  fullWindow,
  portalContainer,
  finalFocus,
  onOverlayPointerDown,
  onSettled,
}: TaskEditorPanelProps) {
  const { t, i18n } = useTranslation("tasks")
  const { t: tProjects } = useTranslation("projects")
  const state = useStore(store)
  const { form, task } = state
  const saving = save.isPending
  const titleRef = useRef<HTMLInputElement | null>(null)
  // The title takes the focus in the commit that shows the panel, before it is painted, so that
  // a key pressed right after the click lands there; nothing moves the focus afterwards (the
  // panel gives it no other initial place).
  // Opened again while still shown, or on to the next task after a save: the title again, as
  // soon as it can take the focus.
  // Keys typed while this panel was asked for and not yet there follow what the title holds.
  const focusDue = useRef(false)
  const focusTitle = useCallback(
    (input: HTMLInputElement) => {
      focusDue.current = false
      input.focus({ preventScroll: true })
      const typed = takeTypedAhead()
      if (typed !== "") store.getState().setTitle(store.getState().form.title + typed)
    },
    [store],
  )
  const mountTitle = useCallback(
    (input: HTMLInputElement | null) => {
      titleRef.current = input
      if (input !== null) focusTitle(input)
    },
    [focusTitle],
  )
  useLayoutEffect(() => {
    focusDue.current = state.open
  }, [state.open, state.initialForm])
  useLayoutEffect(() => {
    if (focusDue.current && !saving && titleRef.current !== null) focusTitle(titleRef.current)
  })
  useFocusGuardWrap(fullWindow && state.open)
  const dueRef = useRef<HTMLDivElement>(null)
  // Whether the due field holds some parts and not all, for the form as opened; a refused
  // save marks the field.
  const [dueState, setDueState] = useState({ of: state.initialForm, partial: false, refused: false })
  const due = dueState.of === state.initialForm ? dueState : { partial: false, refused: false }
  const initialForm = state.initialForm
  const changePartial = useCallback(
    (partial: boolean) => setDueState({ of: initialForm, partial, refused: false }),
    [initialForm],
  )
  const titleErrorId = useId()

  const projectList = useProjectList(tProjects("loadError"), state.open)
  const projects = projectList.data ?? noProjects
  const projectError = toErrorMessageOrNull(projectList.error, tProjects("loadError"))
  const errorLine = state.formError ?? projectError
  const dirty = isTaskEditorDirty(state)

  const submit = (event: FormEvent) => {
    event.preventDefault()
    event.stopPropagation()
    if (saveRunningRef.current) return
    // A due field with an empty part reads "" like a cleared one: refuse it rather than
    // dropping the due date.
    if (due.partial) {
      setDueState({ of: state.initialForm, partial: true, refused: true })
      dueRef.current?.querySelector<HTMLElement>("[role=spinbutton]")?.focus()
      return
    }
    const prepared = store.getState().prepareTaskSave(t("titleRequired"))
    if (prepared === null) return
    saveRunningRef.current = true
    save.mutate(prepared, {
      onSuccess: () => onSettled(true),
      onError: (error) => {
        store.getState().setFormError(toErrorMessage(error, t("saveError")))
        onSettled(false)
      },
    })
  }

  return (
    <SheetContent
      side="right"
      showCloseButton={false}
      showOverlay={!fullWindow}
      onOverlayPointerDown={onOverlayPointerDown}
      portalContainer={portalContainer}
      initialFocus={false}
      finalFocus={finalFocus}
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
              ref={mountTitle}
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
          <AfterOpening>
            <Separator />
            <FieldRow icon={<FolderIcon />} label={t("projects")}>
              <ProjectsField
                projectIds={form.projectIds}
                projects={projects}
                disabled={saving || projectList.isLoading}
                isLoading={projectList.isLoading}
                onChange={state.setProjectIds}
                onEscape={state.closeEditor}
              />
            </FieldRow>
            <FieldRow icon={<CalendarIcon />} label={t("dueTimestamp")}>
              <DueField
                fieldRef={dueRef}
                lang={i18n.language}
                value={form.dueAtInput}
                disabled={saving}
                refused={due.refused}
                onValueChange={state.setDueAtInput}
                onPartialChange={changePartial}
              />
            </FieldRow>
            <FieldRow icon={<FlagIcon />} label={t("priority")}>
              <PriorityField value={form.priority} disabled={saving} onChange={state.setPriority} />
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
          </AfterOpening>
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

// The fields below the title come in a low-priority render right after the one that shows the
// panel and focuses its title, so that the panel opens as fast as a bare dialog.
function AfterOpening({ children }: { children: ReactNode }) {
  return useMounted("transition") ? children : null
}

// The fields below the title render again only when their own values change, not on every
// key typed into the title.
const ProjectsField = memo(function ProjectsField({
  projectIds,
  projects,
  disabled,
  isLoading,
  onChange,
  onEscape,
}: {
  projectIds: number[]
  projects: Project[]
  disabled: boolean
  isLoading: boolean
  onChange: (ids: number[]) => void
  // Escape with the list closed: the panel closes, the projects as they are.
  onEscape: () => void
}) {
  const { t } = useTranslation("tasks")
  const projectName = (id: number) => projects.find((project) => project.id === id)?.name ?? `#${id}`
  return (
    <Combobox
      multiple
      autoHighlight
      items={projects.map((project) => project.id)}
      value={projectIds}
      itemToStringLabel={projectName}
      filter={(id: number, query: string) => matchesSearch(projectName(id), query)}
      disabled={disabled}
      onValueChange={(ids) => onChange((ids as unknown[]).filter((id): id is number => Number.isInteger(id)))}
    >
      <ComboboxChips role="group" aria-label={t("projectsSelected")}>
        <ComboboxValue>
          {(ids: number[]) =>
            ids.map((id) => (
              <ComboboxChip key={id} aria-label={projectName(id)} removeLabel={t("removeProject", { name: projectName(id) })}>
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
            if (event.key === "Escape" && event.currentTarget.getAttribute("aria-expanded") !== "true") onEscape()
          }}
        />
      </ComboboxChips>
      <ComboboxContent>
        {isLoading ? (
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
  )
})

const DueField = memo(function DueField({
  fieldRef,
  lang,
  value,
  disabled,
  refused,
  onValueChange,
  onPartialChange,
}: {
  fieldRef: Ref<HTMLDivElement>
  lang: string
  value: string
  disabled: boolean
  refused: boolean
  onValueChange: (value: string) => void
  onPartialChange: (partial: boolean) => void
}) {
  const { t } = useTranslation("tasks")
  return (
    <DateField
      ref={fieldRef}
      kind="date-time"
      lang={lang}
      weekStartsOn={firstDayOfWeek()}
      aria-label={t("dueTimestamp")}
      emptyLabel={t("collection.display.missingDueDateLabel")}
      value={value}
      disabled={disabled}
      aria-invalid={refused}
      onValueChange={onValueChange}
      onPartialChange={onPartialChange}
    />
  )
})

const PriorityField = memo(function PriorityField({
  value,
  disabled,
  onChange,
}: {
  value: string
  disabled: boolean
  onChange: (value: string) => void
}) {
  const { t } = useTranslation("tasks")
  return (
    <Select
      value={value}
      disabled={disabled}
      onValueChange={(next) => {
        if (typeof next === "string") onChange(next)
      }}
    >
      <SelectTrigger aria-label={t("priority")} className="min-w-32">
        <SelectValue>{(chosen: string) => <PriorityBadge priority={Number(chosen)} />}</SelectValue>
      </SelectTrigger>
      <SelectContent align="start">
        {taskPriorityLevels.map((level) => (
          <SelectItem key={level} value={String(level)}>
            <PriorityBadge priority={level} />
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  )
})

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
    // The field's column may shrink below its content's width, so that a long chip or a wide
    // date wraps or cuts inside the panel instead of widening it.
    <div className="grid grid-cols-[6rem_minmax(0,1fr)] items-start gap-3">
      <label className="flex h-9 items-center gap-2 text-sm text-muted-foreground [&_svg]:size-4">
        {icon}
        {label}
      </label>
      {children}
    </div>
  )
}
