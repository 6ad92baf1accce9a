// The rules of folding the easy-mode window into its dock handle, as plain functions: when the
// user counts as away, when a snapshot can dock, which side the handle sits on, what each fold
// and unfold animates, and the edge-triggered decision that starts or cancels a fold. The hook
// (use-easy-mode-docking.ts) applies them; nothing here sends a command.
import type { EasyModeControllerSnapshot, EasyModeEdge } from "@/bindings"
import type { EasyModeTransitionPhase } from "@/easy-mode/easy-mode-ui-store"

export const expandedPageSize = { width: 360, height: 640 } as const
export const dockColor = "#27a7a1"
export const dockOpacity = 0.66
export const dockAnimationSeconds = 0.3

export type DockSize = { width: number; height: number }

export function dockHandleSize(side: EasyModeEdge): DockSize {
  return side === "top" || side === "bottom" ? { width: 72, height: 8 } : { width: 8, height: 72 }
}

type Presence = { isFocused: boolean; isPointerActive: boolean; isPointerInside: boolean }

export function isUserAway({ isFocused, isPointerActive, isPointerInside }: Presence): boolean {
  return !isFocused && !isPointerActive && !isPointerInside
}

// Stuck to the top, expanded and resting against an edge. The effective mode is the snapshot's
// own: the page never works it out itself.
export function canDock(snapshot: EasyModeControllerSnapshot | null): boolean {
  return (
    snapshot !== null &&
    snapshot.effectiveVisibilityMode === "stuck-to-top" &&
    snapshot.sizeState === "expanded" &&
    snapshot.clippedEdge !== null
  )
}

export function dockSide(snapshot: EasyModeControllerSnapshot | null, dockingEnabled: boolean): EasyModeEdge | null {
  return dockingEnabled ? (snapshot?.clippedEdge ?? null) : null
}

export function showsOnlyDockHandle(snapshot: EasyModeControllerSnapshot | null, dockingEnabled: boolean): boolean {
  return snapshot?.sizeState === "collapsed" && dockSide(snapshot, dockingEnabled) !== null
}

// The visibility mode was switched away from stuck-to-top while the window was folded: unfold it.
export function needsRestoreWithoutDocking(
  snapshot: EasyModeControllerSnapshot | null,
  dockingEnabled: boolean,
): boolean {
  return !dockingEnabled && snapshot?.sizeState === "collapsed" && snapshot.effectiveVisibilityMode !== "stuck-to-top"
}

export type DockTransform = { x: number; y: number; scaleX: number; scaleY: number; opacity: number }
export type DockAnimationKind = "collapse" | "restore"
type Range<T> = { from: T; to: T }

export type EasyModeDockAnimation = {
  counter: number
  kind: DockAnimationKind
  side: EasyModeEdge
  card: Range<DockTransform>
  contentOpacity: Range<number>
  overlayOpacity: Range<number>
}

const fullCard: DockTransform = { x: 0, y: 0, scaleX: 1, scaleY: 1, opacity: 1 }

// The card shrunk onto the handle's place in the 360 x 640 page.
function foldedCard(side: EasyModeEdge): DockTransform {
  const handle = dockHandleSize(side)
  const { width, height } = expandedPageSize
  const x = side === "right" ? width - handle.width : side === "left" ? 0 : (width - handle.width) / 2
  const y = side === "bottom" ? height - handle.height : 0
  return { x, y, scaleX: handle.width / width, scaleY: handle.height / height, opacity: 1 }
}

export function describeDockAnimation(
  counter: number,
  kind: DockAnimationKind,
  side: EasyModeEdge,
): EasyModeDockAnimation {
  const folded = {
    card: foldedCard(side),
    contentOpacity: 0,
    overlayOpacity: dockOpacity,
  }
  const open = { card: fullCard, contentOpacity: 1, overlayOpacity: 0 }
  const [from, to] = kind === "collapse" ? [open, folded] : [folded, open]
  return {
    counter,
    kind,
    side,
    card: { from: from.card, to: to.card },
    contentOpacity: { from: from.contentOpacity, to: to.contentOpacity },
    overlayOpacity: { from: from.overlayOpacity, to: to.overlayOpacity },
  }
}

// What the hide trigger remembers between evaluations.
export type HideTriggerMemory = { evaluated: boolean; recorded: boolean }
export const initialHideTriggerMemory: HideTriggerMemory = { evaluated: false, recorded: false }

export type HideTriggerInput = {
  dockingEnabled: boolean
  hideCondition: boolean
  phase: EasyModeTransitionPhase
}

// "hide" starts the fold; "cancel" stops a running one (the card returns at once).
export type HideTriggerEffect = "none" | "hide" | "cancel"

export function evaluateHideTrigger(
  memory: HideTriggerMemory,
  { dockingEnabled, hideCondition, phase }: HideTriggerInput,
): { memory: HideTriggerMemory; effect: HideTriggerEffect } {
  if (!memory.evaluated) return { memory: { evaluated: true, recorded: false }, effect: "none" }
  if (!dockingEnabled) return { memory: { evaluated: true, recorded: false }, effect: "cancel" }
  if (phase !== "idle") {
    if (memory.recorded && !hideCondition && phase === "collapsing")
      return { memory: { evaluated: true, recorded: false }, effect: "cancel" }
    return { memory, effect: "none" }
  }
  const effect = !memory.recorded && hideCondition ? "hide" : "none"
  return { memory: { evaluated: true, recorded: hideCondition }, effect }
}
