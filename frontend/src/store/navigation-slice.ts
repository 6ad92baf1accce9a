// The navigation half of the app store: which view the main page shows and which project.
// Nothing of it is stored: every page load starts at My Day.
import type { StateCreator } from "zustand"
import type { ProjectId } from "@/bindings"
import type { AppState } from "@/store/app-store"

export const AppView = {
  MyDay: "my-day",
  Tasks: "tasks",
  Project: "project",
  Settings: "settings",
} as const
export type AppView = (typeof AppView)[keyof typeof AppView]

export type NavigationSlice = {
  activeView: AppView
  // Non-null only after navigateToProject.
  activeProjectId: ProjectId | null
  navigateToView: (view: AppView) => void
  navigateToProject: (projectId: ProjectId) => void
}

export const createNavigationSlice: StateCreator<AppState, [], [], NavigationSlice> = (set) => ({
  activeView: AppView.MyDay,
  activeProjectId: null,
  navigateToView: (view) => set({ activeView: view, activeProjectId: null }),
  navigateToProject: (projectId) => set({ activeView: AppView.Project, activeProjectId: projectId }),
})
