// A stand-in for the shell's page API in page tests: the shared set-up mocks "@/shell/page-api"
// with fakePageApi and resets it before each test. Tests deliver events with emit(), answer
// commands with answerCommand() (an answer sees the call's arguments), and hold a listen's confirmation with holdListens().
// The window interface answers from shellState.cursor and shellState.focused (through invoke, so a
// test can replace either answer) and hears emitFocus().
import { vi } from "vitest"
import type { ShellEvent } from "@/shell/page-api"

type Handler = (event: ShellEvent) => void
type Answer = (args: Record<string, unknown>) => Promise<unknown>
type Pending = { event: string; resolve: () => void; reject: (reason: unknown) => void }

export const shellState = {
  inShell: true,
  handlers: new Map<string, Set<Handler>>(),
  answers: new Map<string, Answer>(),
  held: null as Pending[] | null,
  nextId: 1,
  cursor: { x: 0, y: 0 },
  focused: false,
}

export const windowFocusEvent = "palvo/window/focus-changed"

export const invokeMock = vi.fn((cmd: string, args: Record<string, unknown> = {}) => {
  const answer = shellState.answers.get(cmd)
  return answer ? answer(args) : Promise.reject(`Command ${cmd} not found`)
})

export const unlistenMock = vi.fn((_event: string) => {})

export const listenMock = vi.fn((event: string, handler: Handler) => {
  const subscribe = () => {
    const set = shellState.handlers.get(event) ?? new Set<Handler>()
    shellState.handlers.set(event, set)
    set.add(handler)
    return () => {
      set.delete(handler)
      unlistenMock(event)
    }
  }
  if (!shellState.held) return Promise.resolve(subscribe())
  return new Promise<() => void>((resolve, reject) =>
    shellState.held!.push({ event, resolve: () => resolve(subscribe()), reject }),
  )
})

export const fakePageApi = {
  isInShell: () => shellState.inShell,
  invoke: (cmd: string, args?: Record<string, unknown>) => invokeMock(cmd, args),
  listen: (event: string, handler: Handler) => listenMock(event, handler),
  log: vi.fn(() => Promise.resolve()),
  LogLevel: { Trace: 1, Debug: 2, Info: 3, Warn: 4, Error: 5 },
  windowFocusEvent,
  cursorPosition: () => inShellOrReject("plugin:window|cursor_position"),
  isWindowFocused: () => inShellOrReject("plugin:window|is_focused"),
  onWindowFocusChanged: (handler: (focused: boolean) => void) =>
    shellState.inShell
      ? listenMock(windowFocusEvent, (event) => handler(event.payload === true))
      : Promise.reject(new Error(`The Palvo shell is not available to listen for ${windowFocusEvent}`)),
}

function inShellOrReject(cmd: string): Promise<unknown> {
  if (!shellState.inShell) return Promise.reject(new Error(`The Palvo shell is not available to run ${cmd}`))
  return invokeMock(cmd)
}

function answerWindowCommands(): void {
  answerCommand("plugin:window|cursor_position", () => Promise.resolve({ ...shellState.cursor }))
  answerCommand("plugin:window|is_focused", () => Promise.resolve(shellState.focused))
}

export function resetFakeShell(): void {
  shellState.inShell = true
  shellState.handlers.clear()
  shellState.answers.clear()
  shellState.held = null
  shellState.nextId = 1
  shellState.cursor = { x: 0, y: 0 }
  shellState.focused = false
  answerWindowCommands()
  invokeMock.mockClear()
  listenMock.mockClear()
  unlistenMock.mockClear()
}

export function answerCommand(cmd: string, answer: Answer): void {
  shellState.answers.set(cmd, answer)
}

export function holdListens(): Pending[] {
  shellState.held = []
  return shellState.held
}

export function listenerCount(event: string): number {
  return shellState.handlers.get(event)?.size ?? 0
}

export function emit(event: string, payload: unknown = null): void {
  for (const handler of [...(shellState.handlers.get(event) ?? [])]) handler({ event, id: shellState.nextId++, payload })
}

// The shell telling this page that its window gained or lost the focus.
export function emitFocus(focused: boolean): void {
  shellState.focused = focused
  emit(windowFocusEvent, focused)
}
answerWindowCommands()
