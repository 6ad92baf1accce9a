// A project row's inline editor: the colour swatch over the native colour picker, the name
// field and the save and cancel buttons, 32 px high in place of the row. It is mounted when the
// edit starts, so its fields start from the project as it is then.
import { CheckIcon, XIcon } from "lucide-react"
import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent } from "react"
import { useTranslation } from "react-i18next"
import type { Project, UpdateProjectInput } from "@/bindings"
import { Button } from "@/components/ui/button"
import { Input } from "@/components/ui/input"
import { trimWhiteSpace } from "@/lib/white-space"
import { normalizeProjectColor } from "@/projects/project-colors"
import { ProjectColorDot } from "@/projects/project-color-dot"

// What a submitted edit sends: nothing when the trimmed name is blank or neither the name
// nor the chosen colour differs (both compared exactly); the icon passes through unchanged.
export function projectEditChange(
  project: Project,
  editedName: string,
  editedColor: string | null,
  colorTouched: boolean,
): UpdateProjectInput | null {
  const name = trimWhiteSpace(editedName)
  const color = colorTouched ? editedColor : project.color
  if (name === "" || (name === project.name && color === project.color)) return null
  return { name, color, icon: project.icon }
}

type ProjectEditFormProps = {
  project: Project
  disabled: boolean
  // Called on a submit with a non-blank name, with the change to send or null.
  onSubmit: (change: UpdateProjectInput | null) => void
  onCancel: () => void
}

export function ProjectEditForm({ project, disabled, onSubmit, onCancel }: ProjectEditFormProps) {
  const { t } = useTranslation("projects")
  const [name, setName] = useState(project.name)
  const [color, setColor] = useState(project.color)
  const [colorTouched, setColorTouched] = useState(false)
  const formRef = useRef<HTMLFormElement>(null)
  const nameRef = useRef<HTMLInputElement>(null)
  const trimmedName = trimWhiteSpace(name)

  // Focus on opening, and again when the controls come back from a busy spell that took it
  // (a disabled field loses focus, and an edit requested after Add opens while still busy).
  useEffect(() => {
    if (!disabled && !formRef.current?.contains(document.activeElement)) nameRef.current?.focus()
  }, [disabled])

  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (trimmedName === "") return
    onSubmit(projectEditChange(project, name, color, colorTouched))
  }

  // Escape cancels as the cancel button does, and goes no further (the narrow window's sheet
  // would close on it).
  const cancelOnEscape = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return
    event.preventDefault()
    event.stopPropagation()
    onCancel()
  }

  return (
    <form
      ref={formRef}
      onSubmit={submit}
      onKeyDown={cancelOnEscape}
      data-project-edit-form=""
      className="flex h-8 items-center gap-1 px-1"
    >
      <label className="relative flex size-5 shrink-0 items-center justify-center">
        <ProjectColorDot color={color} />
        <input
          type="color"
          aria-label={t("projectColor", { name: trimmedName })}
          value={normalizeProjectColor(color)}
          disabled={disabled}
          onChange={(event) => {
            setColor(normalizeProjectColor(event.target.value))
            setColorTouched(true)
          }}
          className="absolute inset-0 size-full cursor-pointer opacity-0 disabled:cursor-not-allowed"
        />
      </label>
      <Input
        ref={nameRef}
        aria-label={t("projectName")}
        value={name}
        disabled={disabled}
        onChange={(event) => setName(event.target.value)}
        onFocus={(event) => event.currentTarget.select()}
        className="h-7 min-w-0 flex-1 px-2"
      />
      <Button
        type="submit"
        variant="ghost"
        size="icon-sm"
        aria-label={t("saveProjectChanges")}
        disabled={disabled || trimmedName === ""}
        className="size-7"
      >
        <CheckIcon />
      </Button>
      <Button type="button" variant="ghost" size="icon-sm" aria-label={t("cancelEdit")} disabled={disabled} onClick={onCancel} className="size-7">
        <XIcon />
      </Button>
    </form>
  )
}
