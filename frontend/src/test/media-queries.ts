// A window.matchMedia for jsdom: the listed queries match, every other does not. Changing the
// list notifies the listeners of the queries whose answer changed.
type Listener = (event: MediaQueryListEvent) => void

let matching = new Set<string>()
const listeners = new Map<string, Set<Listener>>()

export function setMatchingMediaQueries(queries: string[]): void {
  const before = matching
  matching = new Set(queries)
  for (const [query, set] of listeners)
    if (before.has(query) !== matching.has(query))
      for (const listener of set) listener({ matches: matching.has(query), media: query } as MediaQueryListEvent)
}

window.matchMedia = (query: string): MediaQueryList => {
  const set = listeners.get(query) ?? new Set<Listener>()
  listeners.set(query, set)
  return {
    media: query,
    get matches() {
      return matching.has(query)
    },
    onchange: null,
    addEventListener: (_type: string, listener: Listener) => set.add(listener),
    removeEventListener: (_type: string, listener: Listener) => set.delete(listener),
    addListener: (listener: Listener) => set.add(listener),
    removeListener: (listener: Listener) => set.delete(listener),
    dispatchEvent: () => false,
  } as unknown as MediaQueryList
}
