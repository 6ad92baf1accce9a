// Keys typed after a press that asks for a task editor and before that editor's title holds the
// focus (the panel that is saving stays until its save is done, and the next one opens after
// it). They are taken at the window before anything else on the page sees them, in order, and
// the title that next takes the focus receives them. One keyboard: one capture per page.

export type TypedKey = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "isComposing">

// The text after one more key, or null when the key is not the title's to take (a shortcut, a
// key that moves or closes, a composition in progress). Enter is taken and changes nothing: it
// must not act on whatever holds the focus meanwhile.
export function typedAheadAfter(text: string, key: TypedKey): string | null {
  if (key.ctrlKey || key.metaKey || key.altKey || key.isComposing) return null
  // Backspace takes off one code point, never half of a surrogate pair.
  if (key.key === "Backspace") return [...text].slice(0, -1).join("")
  if (key.key === "Enter") return text
  // Printable keys have a one-character name; a character outside the basic plane has two
  // code units.
  if ([...key.key].length === 1) return text + key.key
  return null
}

type Capture = { text: string; stop: () => void }

let capture: Capture | null = null

// Starts taking keys (unless a capture already runs) and gives what ends this capture, should
// no title take it.
export function startTypeAhead(): () => void {
  if (capture === null) capture = listen()
  const started = capture
  return () => {
    if (capture === started) takeTypedAhead()
  }
}

function listen(): Capture {
  const taken: Capture = { text: "", stop: () => window.removeEventListener("keydown", collect, true) }
  function collect(event: KeyboardEvent) {
    const next = typedAheadAfter(taken.text, event)
    if (next === null) return
    taken.text = next
    event.preventDefault()
    event.stopPropagation()
  }
  window.addEventListener("keydown", collect, true)
  return taken
}

// Ends the capture and gives what it took ("" when none runs).
export function takeTypedAhead(): string {
  const taken = capture
  capture = null
  taken?.stop()
  return taken?.text ?? ""
}
