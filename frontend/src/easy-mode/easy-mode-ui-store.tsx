// The easy-mode page's own state: the last controller snapshot the back end sent, and what the
// docking logic tracks of the user (focus, pointer) and of a running dock transition. One store
// per page, handed down through a provider.
import { createContext, use, useState, type ReactNode } from "react"
import { useStore } from "zustand"
import { createStore, type StoreApi } from "zustand/vanilla"
import type { EasyModeControllerSnapshot } from "@/bindings"

export type EasyModeTransitionPhase = "idle" | "collapsing" | "restoring"

export type EasyModeUiState = {
  controllerSnapshot: EasyModeControllerSnapshot | null
  isFocused: boolean
  isPointerActive: boolean
  isPointerInside: boolean
  transitionPhase: EasyModeTransitionPhase
  setControllerSnapshot: (snapshot: EasyModeControllerSnapshot | null) => void
  setFocused: (focused: boolean) => void
  setPointerActive: (active: boolean) => void
  setPointerInside: (inside: boolean) => void
  setTransitionPhase: (phase: EasyModeTransitionPhase) => void
}

export type EasyModeUiStore = StoreApi<EasyModeUiState>

export function createEasyModeUiStore(): EasyModeUiStore {
  return createStore<EasyModeUiState>()((set) => ({
    controllerSnapshot: null,
    isFocused: false,
    isPointerActive: false,
    isPointerInside: false,
    transitionPhase: "idle",
    setControllerSnapshot: (controllerSnapshot) => set({ controllerSnapshot }),
    setFocused: (isFocused) => set({ isFocused }),
    setPointerActive: (isPointerActive) => set({ isPointerActive }),
    setPointerInside: (isPointerInside) => set({ isPointerInside }),
    setTransitionPhase: (transitionPhase) => set({ transitionPhase }),
  }))
}

const EasyModeUiStoreContext = createContext<EasyModeUiStore | null>(null)

export function EasyModeUiStoreProvider({ children }: { children: ReactNode }) {
  const [store] = useState(createEasyModeUiStore)
  return <EasyModeUiStoreContext value={store}>{children}</EasyModeUiStoreContext>
}

// The store itself, for logic that reads the latest values outside rendering.
export function useEasyModeUiStoreApi(): EasyModeUiStore {
  const store = use(EasyModeUiStoreContext)
  if (!store) throw new Error("useEasyModeUiStore must be used within EasyModeUiStoreProvider.")
  return store
}

export function useEasyModeUiStore<T>(selector: (state: EasyModeUiState) => T): T {
  return useStore(useEasyModeUiStoreApi(), selector)
}
