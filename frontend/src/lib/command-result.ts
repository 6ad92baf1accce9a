// A command's answer as the pages use it: the reply's data, or an Error carrying the text to
// show (toError: the back end's message, trimmed, or the caller's fallback when it is blank).
import type { CommandResult } from "@/bindings"
import { toError } from "@/lib/error-message"

export async function unwrapCommandResult<T>(call: Promise<CommandResult<T, unknown>>, fallback: string): Promise<T> {
  const result = await call.catch((error: unknown) => {
    throw toError(error, fallback)
  })
  if (result.status === "error") throw toError(result.error, fallback)
  return result.data
}
