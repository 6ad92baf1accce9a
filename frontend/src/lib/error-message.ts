// The one text a user sees for a failure, whatever shape the failure took: a command's plain
// rejection text, a command's error record ({ code, message }), or an Error of the page itself.
// The record's code is never shown.

function trimmedOr(text: string, fallback: string): string {
  const trimmed = text.trim()
  return trimmed === "" ? fallback : trimmed
}

// The failure's own text, trimmed; the fallback (unchanged) when it has none or it is blank.
export function toErrorMessage(error: unknown, fallback: string): string {
  if (typeof error === "string") return trimmedOr(error, fallback)
  if (error instanceof Error) return trimmedOr(error.message, fallback)
  if (typeof error === "object" && error !== null && "message" in error) {
    const { message } = error
    return typeof message === "string" ? trimmedOr(message, fallback) : fallback
  }
  return fallback
}

// For calls that must fail with an Error: the page's own Error passes through unchanged,
// anything else becomes an Error carrying toErrorMessage's text.
export function toError(error: unknown, fallback: string): Error {
  return error instanceof Error ? error : new Error(toErrorMessage(error, fallback))
}

// For state that holds "no failure" as null.
export function toErrorMessageOrNull(error: unknown, fallback: string): string | null {
  return error === null || error === undefined ? null : toErrorMessage(error, fallback)
}
