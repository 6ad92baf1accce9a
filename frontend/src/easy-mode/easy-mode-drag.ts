// Moving the easy-mode window by its header. A drag session captures the pointer on the header,
// asks the back end for the pointer's offset into the window, then sends at most one move per
// animation frame (never waiting for the previous move) and settles once when it finishes. The
// cursor is read from the shell at each call, in physical screen pixels, never from the event.
import type { EasyModeControllerSnapshot, EasyModePhysicalPoint } from "@/bindings"
import {
  beginEasyModeDrag,
  moveEasyModeWindowForDrag,
  settleEasyModeWindowForDrag,
} from "@/easy-mode/easy-mode-commands"
import { cursorPosition, isInShell } from "@/shell/page-api"

// A press on any of these (or inside one) is the element's own, never a drag.
export const dragDisabledSelector = [
  "a",
  "button",
  "input",
  "select",
  "textarea",
  "[contenteditable='true']",
  "[data-easy-mode-drag-disabled='true']",
  "[role='button']",
].join(", ")

export function canStartDrag(button: number, target: EventTarget | null): boolean {
  if (button !== 0 || !isInShell()) return false
  return target instanceof Element && target.closest(dragDisabledSelector) === null
}

export function roundedPoint({ x, y }: { x: number; y: number }): EasyModePhysicalPoint {
  return { x: Math.round(x), y: Math.round(y) }
}

async function readCursor(): Promise<EasyModePhysicalPoint> {
  return roundedPoint(await cursorPosition())
}

type DragContext = {
  pointerOffset: EasyModePhysicalPoint
  storeSettled: (snapshot: EasyModeControllerSnapshot) => void
}

export type EasyModeDragSession = {
  header: HTMLElement
  pointerId: number
  finished: boolean
  frame: number | null
  context: DragContext | null
  finish: () => void
}

export function startEasyModeDrag(
  header: HTMLElement,
  pointerId: number,
  storeSettled: (snapshot: EasyModeControllerSnapshot) => void,
): EasyModeDragSession {
  const session: EasyModeDragSession = { header, pointerId, finished: false, frame: null, context: null, finish }

  function moveInFrame() {
    session.frame = null
    const context = session.context
    if (session.finished || !context) return
    readCursor()
      .then(async (cursor) => {
        if (session.finished) return
        await moveEasyModeWindowForDrag(cursor, context.pointerOffset)
      })
      .catch((error: unknown) => console.error("Failed to move the Easy mode while dragging.", error))
  }

  function onPointerMove(event: PointerEvent) {
    if (event.pointerId !== pointerId) return
    if (event.buttons === 0) {
      finish()
      return
    }
    if (session.context && session.frame === null) session.frame = requestAnimationFrame(moveInFrame)
  }

  function onPointerEnd(event: PointerEvent) {
    if (event.pointerId === pointerId) finish()
  }

  const listeners: [string, EventListener][] = [
    ["pointermove", onPointerMove as EventListener],
    ["pointerup", onPointerEnd as EventListener],
    ["pointercancel", onPointerEnd as EventListener],
    ["mouseup", finish],
    ["blur", finish],
  ]

  function finish() {
    if (session.finished) return
    session.finished = true
    if (session.frame !== null) cancelAnimationFrame(session.frame)
    session.frame = null
    try {
      if (header.hasPointerCapture?.(pointerId)) header.releasePointerCapture(pointerId)
    } catch {
      // The capture ended with the pointer already.
    }
    for (const [type, listener] of listeners) window.removeEventListener(type, listener)
    const context = session.context
    if (context) void settle(context)
  }

  try {
    header.setPointerCapture?.(pointerId)
  } catch {
    // A pointer that is already gone cannot be captured; the window listeners still end the drag.
  }
  for (const [type, listener] of listeners) window.addEventListener(type, listener)

  readCursor()
    .then((cursor) => beginEasyModeDrag(cursor))
    .then(
      (pointerOffset) => {
        // Released (or replaced) before the back end answered: nothing to move or settle.
        if (!session.finished) session.context = { pointerOffset: roundedPoint(pointerOffset), storeSettled }
      },
      (error: unknown) => {
        finish()
        console.error("Failed to start Easy mode dragging.", error)
      },
    )
  return session
}

async function settle(context: DragContext): Promise<void> {
  try {
    const cursor = await readCursor()
    const snapshot = await settleEasyModeWindowForDrag(cursor, context.pointerOffset)
    context.storeSettled(snapshot)
  } catch (error) {
    console.error("Failed to settle the Easy mode window after dragging.", error)
  }
}
