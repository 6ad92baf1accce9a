// The easy-mode commands as the easy-mode page and the main header's toggle send them: each gives
// the reply's data, or an Error whose message is the back end's text exactly as it came. Only this
// module and the bindings name easy-mode commands.
import {
  commands,
  type EasyModeControllerSnapshot,
  type EasyModePhysicalPoint,
  type EasyModeVisibilityMode,
} from "@/bindings"
import { commandReply } from "@/lib/command-result"

export function getEasyModeSnapshot(): Promise<EasyModeControllerSnapshot> {
  return commandReply(commands.getEasyModeSnapshot())
}

export function setEasyModeVisibilityMode(mode: EasyModeVisibilityMode): Promise<EasyModeControllerSnapshot> {
  return commandReply(commands.setEasyModeVisibilityMode(mode))
}

// The pointer's offset into the window, for the moves and the settle that follow.
export function beginEasyModeDrag(cursor: EasyModePhysicalPoint): Promise<EasyModePhysicalPoint> {
  return commandReply(commands.beginEasyModeDrag(cursor))
}

export function moveEasyModeWindowForDrag(
  cursor: EasyModePhysicalPoint,
  pointerOffset: EasyModePhysicalPoint,
): Promise<EasyModeControllerSnapshot> {
  return commandReply(commands.moveEasyModeWindowForDrag(cursor, pointerOffset))
}

export function settleEasyModeWindowForDrag(
  cursor: EasyModePhysicalPoint,
  pointerOffset: EasyModePhysicalPoint,
): Promise<EasyModeControllerSnapshot> {
  return commandReply(commands.settleEasyModeWindowForDrag(cursor, pointerOffset))
}

export function collapseEasyModeWindow(): Promise<EasyModeControllerSnapshot> {
  return commandReply(commands.collapseEasyModeWindow())
}

export function restoreEasyModeWindow(): Promise<EasyModeControllerSnapshot> {
  return commandReply(commands.restoreEasyModeWindow())
}

// Opens My Day in the main window.
export function showMyDayWindow(): Promise<null> {
  return commandReply(commands.showMyDayWindow())
}
