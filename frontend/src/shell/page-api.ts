// The one module that touches the shell's page API, window.__PALVO_SHELL__. Outside
// the shell nothing is injected: isInShell() is false and every call rejects with a
// plain Error, so the page still renders.

interface PalvoShell {
  invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>
}

declare global {
  interface Window {
    __PALVO_SHELL__?: PalvoShell
  }
}

function shell(): PalvoShell | undefined {
  return typeof window === "undefined" ? undefined : window.__PALVO_SHELL__
}

export function isInShell(): boolean {
  return shell() !== undefined
}

// Calls a back-end command; resolves with its reply value and rejects with its
// rejection value exactly as the back end wrote them.
export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const api = shell()
  if (!api) return Promise.reject(new Error(`The Palvo shell is not available to run ${cmd}`))
  return api.invoke(cmd, args) as Promise<T>
}
