// A requestAnimationFrame that runs only when the test says so: install it in beforeEach, then
// runAnimationFrames() runs the frames requested so far (inside act) and lets their promises settle.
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

export async function runAnimationFrames(): Promise<void> {
  const due = frames
  frames = []
  await act(async () => due.forEach((frame) => frame?.(performance.now())))
  await act(async () => {})
}
