// The main page's sidebar: My Day with the app icon, Tasks, the project group and Settings.
// It collapses to an icon rail and uses the inset look.
import { ClipboardListIcon, SettingsIcon } from "lucide-react"
import { memo } from "react"
import { useTranslation } from "react-i18next"
import { AppIcon } from "@/components/app-icon"
import {
  Sidebar,
  SidebarContent,
  SidebarFooter,
  SidebarHeader,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarSeparator,
} from "@/components/ui/sidebar"
import { ProjectsSidebarGroup } from "@/projects/projects-sidebar-group"
import { AppView } from "@/store/navigation-slice"
import { useMyDayComplete } from "@/tasks/use-my-day-complete"

type AppSidebarProps = {
  activeView: AppView
  onViewChange: (view: AppView) => void
}

// Memoised: the frame's re-renders (a new project list, the minute) leave it alone; the
// project group follows the list itself.
export const AppSidebar = memo(function AppSidebar({ activeView, onViewChange }: AppSidebarProps) {
  const { t } = useTranslation("navigation")
  const myDayComplete = useMyDayComplete()
  return (
    <Sidebar collapsible="icon" variant="inset">
      <SidebarHeader>
        <SidebarMenu>
          <SidebarMenuItem>
            <SidebarMenuButton
              size="lg"
              className="h-14 py-1 group-data-[collapsible=icon]:h-8!"
              isActive={activeView === AppView.MyDay}
              tooltip={t("myDay")}
              onClick={() => onViewChange(AppView.MyDay)}
            >
              {/* 48 px, 32 px on the rail; the button's own rule keeps bare icons at 16 px. The
                  icon is decorative: the entry is named by its label. */}
              <span className="size-12 shrink-0 group-data-[collapsible=icon]:size-8">
                <AppIcon isMyDayComplete={myDayComplete} aria-hidden className="size-full" />
              </span>
              <span className="text-base font-semibold">{t("myDay")}</span>
            </SidebarMenuButton>
          </SidebarMenuItem>
        </SidebarMenu>
      </SidebarHeader>
      <SidebarContent>
        <SidebarMenu className="px-2">
          <SidebarMenuItem>
            <SidebarMenuButton
              isActive={activeView === AppView.Tasks}
              tooltip={t("tasks")}
              onClick={() => onViewChange(AppView.Tasks)}
            >
              <ClipboardListIcon />
              <span>{t("tasks")}</span>
            </SidebarMenuButton>
          </SidebarMenuItem>
        </SidebarMenu>
        <SidebarSeparator />
        <ProjectsSidebarGroup />
      </SidebarContent>
      <SidebarFooter>
        <SidebarMenu>
          <SidebarMenuItem>
            <SidebarMenuButton
              isActive={activeView === AppView.Settings}
              tooltip={t("settings")}
              onClick={() => onViewChange(AppView.Settings)}
            >
              <SettingsIcon />
              <span>{t("settings")}</span>
            </SidebarMenuButton>
          </SidebarMenuItem>
        </SidebarMenu>
      </SidebarFooter>
    </Sidebar>
  )
})
