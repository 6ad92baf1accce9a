// Forwards the page console to the back end's log. Inside the shell the five console methods
// are replaced: each shows its first argument alone in the page console and sends it, as
// text, at its level with the caller's location; further arguments are dropped from both.
// Sends are fire and forget: nobody waits for them and a failed one is ignored.
// Outside the shell the console is left untouched and nothing is sent.
import { isInShell, log, LogLevel } from "@/shell/page-api"

export const diagnosticsInitializedMessage = "Palvo frontend diagnostics initialized"

const forwardedMethods = [
  ["log", LogLevel.Trace],
  ["debug", LogLevel.Debug],
  ["info", LogLevel.Info],
  ["warn", LogLevel.Warn],
  ["error", LogLevel.Error],
] as const

let forwarding = false

export function forwardConsoleToLog(): void {
  if (forwarding || !isInShell()) return
  forwarding = true
  for (const [method, level] of forwardedMethods) {
    const original = console[method].bind(console)
    console[method] = function forwardedConsoleMethod(...args: unknown[]) {
      // The stack's first frame is this wrapper; the next one with a location is the caller.
      const location = callerLocation(new Error().stack)
      if (args.length === 0) {
        original()
        return
      }
      original(args[0])
      send(level, messageText(args[0]), location)
    }
  }
  // Straight to the log, not through the console: it does not show in the page console.
  send(LogLevel.Info, diagnosticsInitializedMessage, callerLocation(new Error().stack))
}

function send(level: LogLevel, message: string, location: string | undefined): void {
  try {
    log(level, message, location).catch(() => {})
  } catch {
    // A send that cannot even start is dropped like one that failed.
  }
}

// The log takes text only: an Error becomes "Name: message", other values their JSON or their
// string form.
export function messageText(value: unknown): string {
  if (typeof value === "string") return value
  if (value instanceof Error) return `${value.name}: ${value.message}`
  try {
    const json = JSON.stringify(value)
    if (typeof json === "string") return json
  } catch {
    // cycles and big integers fall through to their string form
  }
  return String(value)
}

// A stack frame's location at the end of its line, in either engine's form:
// "    at fn (url:12:5)", "    at url:12:5", "fn@url:12:5".
const frameLocation = /(?:^|[\s@(])([^\s@()]+):(\d+):(\d+)\)?$/

// "url-path:line:column" of the frame after the first located one, or undefined.
export function callerLocation(stack: string | undefined): string | undefined {
  if (!stack) return undefined
  const located = stack
    .split("\n")
    .map((line) => frameLocation.exec(line.trim()))
    .filter((match) => match !== null)
  const caller = located[1]
  if (!caller) return undefined
  const [, url, line, column] = caller
  return `${urlPath(url)}:${line}:${column}`
}

function urlPath(url: string): string {
  try {
    return new URL(url).pathname
  } catch {
    return url
  }
}
