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

// For commands that fail with a plain text: the reply's data, or an Error whose message is that
// text exactly as the back end sent it. A failure of the page itself passes through unchanged.
export async function commandReply<T>(call: Promise<CommandResult<T, string>>): Promise<T> {
  const result = await call
  if (result.status === "error") throw new Error(result.error)
  return result.data
}
