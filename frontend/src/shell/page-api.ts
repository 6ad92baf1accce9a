// The one module that touches the shell's page API, window.__PALVO_SHELL__. Outside
// the shell nothing is injected: isInShell() is false and every call rejects with a
// plain Error, so the page still renders.

// One event as the shell delivers it to a listener.
export type ShellEvent<T = unknown> = { event: string; id: number; payload: T }

export type Unlisten = () => void

// The log levels of the logger's page command: trace 1 to error 5.
export const LogLevel = { Trace: 1, Debug: 2, Info: 3, Warn: 4, Error: 5 } as const
export type LogLevel = (typeof LogLevel)[keyof typeof LogLevel]

interface PalvoShell {
  invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>
  listen(event: string, handler: (event: ShellEvent) => void): Promise<Unlisten>
}

declare global {
  interface Window {
    __PALVO_SHELL__?: PalvoShell
  }
}

function shell(): PalvoShell | undefined {
  return typeof window === "undefined" ? undefined : window.__PALVO_SHELL__
}

function notInShell(what: string): Promise<never> {
  return Promise.reject(new Error(`The Palvo shell is not available to ${what}`))
}

export function isInShell(): boolean {
  return shell() !== undefined
}

// Calls a back-end command; resolves with its reply value and rejects with its
// rejection value exactly as the back end wrote them.
export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const api = shell()
  if (!api) return notInShell(`run ${cmd}`)
  return api.invoke(cmd, args) as Promise<T>
}

// Listens for an event broadcast to any window; resolves with the function that stops it.
export function listen<T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<Unlisten> {
  const api = shell()
  if (!api) return notInShell(`listen for ${event}`)
  return api.listen(event, handler as (event: ShellEvent) => void)
}

// Sends one record to the back end's log. Without a location its target is "webview".
export function log(level: LogLevel, message: string, location?: string): Promise<void> {
  const args: Record<string, unknown> = { level, message }
  if (location !== undefined) args.location = location
  return invoke<null>("plugin:log|log", args).then(() => undefined)
}

// The page's own window. Its position answers are physical screen pixels.
export type ScreenPoint = { x: number; y: number }

// The event the shell sends to this window's pages alone when the window gains or loses the focus.
export const windowFocusEvent = "palvo/window/focus-changed"

// Where the pointer is on the screen now, in this window's physical pixels.
export function cursorPosition(): Promise<ScreenPoint> {
  return invoke<ScreenPoint>("plugin:window|cursor_position")
}

// Whether this page's window has the focus now.
export function isWindowFocused(): Promise<boolean> {
  return invoke<boolean>("plugin:window|is_focused")
}

// Calls the handler with true or false each time this window gains or loses the focus.
export function onWindowFocusChanged(handler: (focused: boolean) => void): Promise<Unlisten> {
  return listen<boolean>(windowFocusEvent, (event) => handler(event.payload === true))
}
