// Quick add: a title typed on one line becomes a task due today at 23:59 with the default
// priority. The add runs until the shown lists are fetched again; a failure keeps the text.
import { useRef, useState } from "react"
import { useTranslation } from "react-i18next"
import { showErrorToast } from "@/components/error-toast"
import { endOfDayDueAt } from "@/lib/dates"
import { trimWhiteSpace } from "@/lib/white-space"
import { defaultTaskPriority } from "@/tasks/task-priority"
import { useCreateTaskMutation } from "@/tasks/use-task-mutations"

export function useQuickAdd() {
  const { t } = useTranslation("myDay")
  const fallback = t("quickAddError")
  const create = useCreateTaskMutation(fallback)
  const [text, setText] = useState("")
  // A second Enter before the next render must not start a second add.
  const running = useRef(false)

  // Resolves once the add has finished, true when one was started.
  const submit = async (): Promise<boolean> => {
    const title = trimWhiteSpace(text)
    if (title === "" || running.current) return false
    running.current = true
    try {
      await create.mutateAsync({ completed: false, dueAt: endOfDayDueAt(), priority: defaultTaskPriority, title })
      setText("")
    } catch (error) {
      showErrorToast(error, fallback)
    } finally {
      running.current = false
    }
    return true
  }

  return { text, isAdding: create.isPending, setText, submit }
}
