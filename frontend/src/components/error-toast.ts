// The one way the pages show a failure to the user: an error toast whose title is the
// failure's own text, or the caller's translated fallback when that is blank.
import { toast, type ExternalToast } from "sonner"
import { toErrorMessage } from "@/lib/error-message"

// Toast options other than content: an error toast has no description and no action.
export type ErrorToastOptions = Omit<ExternalToast, "description" | "action" | "cancel">

export function showErrorToast(error: unknown, fallback: string, options?: ErrorToastOptions): string {
  const message = toErrorMessage(error, fallback)
  toast.error(message, options)
  return message
}
