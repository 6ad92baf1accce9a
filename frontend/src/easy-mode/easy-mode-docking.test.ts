import { describe, expect, it } from "vitest"
import {
  canDock,
  describeDockAnimation,
  dockSide,
  evaluateHideTrigger,
  initialHideTriggerMemory,
  needsRestoreWithoutDocking,
  showsOnlyDockHandle,
  type HideTriggerInput,
  type HideTriggerMemory,
} from "@/easy-mode/easy-mode-docking"
import { dockedSnapshot } from "@/test/easy-mode-fixtures"

const docked = dockedSnapshot

describe("the hide trigger", () => {
  const seen: HideTriggerMemory = { evaluated: true, recorded: false }
  const away: HideTriggerMemory = { evaluated: true, recorded: true }
  const input = (hideCondition: boolean, phase: HideTriggerInput["phase"] = "idle", dockingEnabled = true) => ({
    dockingEnabled,
    hideCondition,
    phase,
  })

  it.each([
    ["the first evaluation only records false", initialHideTriggerMemory, input(true), seen, "none"],
    ["false to true starts the fold", seen, input(true), away, "hide"],
    ["true to true repeats nothing", away, input(true), away, "none"],
    ["true to false records it", away, input(false), seen, "none"],
    ["coming back while collapsing cancels the fold", away, input(false, "collapsing"), seen, "cancel"],
    ["still away while collapsing changes nothing", away, input(true, "collapsing"), away, "none"],
    ["a change while restoring changes nothing", away, input(false, "restoring"), away, "none"],
    ["turning away while restoring changes nothing", seen, input(true, "restoring"), seen, "none"],
    ["docking off records false and cancels", away, input(false, "collapsing", false), seen, "cancel"],
  ] as const)("%s", (_name, memory, given, recorded, effect) => {
    expect(evaluateHideTrigger(memory, given)).toEqual({ memory: recorded, effect })
  })
})

describe("docking", () => {
  it.each([
    ["a docked snapshot", docked, true],
    ["no snapshot", null, false],
    ["desktop attached", { ...docked, effectiveVisibilityMode: "desktop-attached" }, false],
    ["stuck to top only as configured", { ...docked, configuredVisibilityMode: "desktop-attached" }, true],
    ["collapsed already", { ...docked, sizeState: "collapsed" }, false],
    ["away from every edge", { ...docked, clippedEdge: null }, false],
  ] as const)("can dock: %s → %s", (_name, snapshot, expected) => {
    expect(canDock(snapshot)).toBe(expected)
  })

  it("shows only the handle when collapsed at an edge with docking on", () => {
    const collapsed = { ...docked, sizeState: "collapsed" as const }
    expect(dockSide(collapsed, true)).toBe("right")
    expect(dockSide(collapsed, false)).toBeNull()
    expect(showsOnlyDockHandle(collapsed, true)).toBe(true)
    expect(showsOnlyDockHandle(collapsed, false)).toBe(false)
    expect(showsOnlyDockHandle({ ...collapsed, clippedEdge: null }, true)).toBe(false)
    expect(showsOnlyDockHandle(docked, true)).toBe(false)
  })

  it("asks for a restore when docking went off while folded in another effective mode", () => {
    const folded = { ...docked, sizeState: "collapsed" as const }
    expect(needsRestoreWithoutDocking({ ...folded, effectiveVisibilityMode: "desktop-attached" }, false)).toBe(true)
    expect(needsRestoreWithoutDocking(folded, false)).toBe(false)
    expect(needsRestoreWithoutDocking({ ...folded, effectiveVisibilityMode: "desktop-attached" }, true)).toBe(false)
  })
})

describe("the dock animation", () => {
  it.each([
    ["top", 144, 0, 0.2, 0.0125],
    ["bottom", 144, 632, 0.2, 0.0125],
    ["left", 0, 0, 8 / 360, 0.1125],
    ["right", 352, 0, 8 / 360, 0.1125],
  ] as const)("folds onto the %s handle", (side, x, y, scaleX, scaleY) => {
    const collapse = describeDockAnimation(3, "collapse", side)
    expect(collapse).toEqual({
      counter: 3,
      kind: "collapse",
      side,
      card: { from: { x: 0, y: 0, scaleX: 1, scaleY: 1, opacity: 1 }, to: { x, y, scaleX, scaleY, opacity: 1 } },
      contentOpacity: { from: 1, to: 0 },
      overlayOpacity: { from: 0, to: 0.66 },
    })
    const restore = describeDockAnimation(4, "restore", side)
    expect(restore.card).toEqual({ from: collapse.card.to, to: collapse.card.from })
    expect(restore.contentOpacity).toEqual({ from: 0, to: 1 })
    expect(restore.overlayOpacity).toEqual({ from: 0.66, to: 0 })
  })
})
