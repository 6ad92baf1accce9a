// A requestAnimationFrame that runs only when the test says so: install it in beforeEach, then
// runAnimationFrames() runs the frames requested so far (inside act); the test waits for what
// they start.
import { act } from "@testing-library/react"
import { vi } from "vitest"

let frames: (FrameRequestCallback | null)[] = []

export function mockAnimationFrames(): void {
  frames = []
  vi.stubGlobal("requestAnimationFrame", (frame: FrameRequestCallback) => frames.push(frame))
  vi.stubGlobal("cancelAnimationFrame", (id: number) => {
    frames[id - 1] = null
  })
}

export function pendingAnimationFrames(): number {
  return frames.filter((frame) => frame !== null).length
}

export function runAnimationFrames(): void {
  const due = frames
  frames = []
  act(() => due.forEach((frame) => frame?.(performance.now())))
}
