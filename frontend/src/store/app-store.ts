// The page's one state store, joined from its two halves. Components select single fields
// (useAppStore((s) => s.activeView)); handlers outside rendering read useAppStore.getState().
// Lists live in the query cache, not here.
import { create } from "zustand"
import { createNavigationSlice, type NavigationSlice } from "@/store/navigation-slice"
import { createSettingsSlice, type SettingsSlice } from "@/store/settings-slice"

export type AppState = NavigationSlice & SettingsSlice

export const useAppStore = create<AppState>()((...store) => ({
  ...createNavigationSlice(...store),
  ...createSettingsSlice(...store),
}))
