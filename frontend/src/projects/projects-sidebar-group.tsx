// The sidebar's project group. For now it holds only its label: the project rows, the add
// button and the project actions arrive with the project pages.
import { useTranslation } from "react-i18next"
import { SidebarGroup, SidebarGroupLabel, SidebarMenu } from "@/components/ui/sidebar"

export function ProjectsSidebarGroup() {
  const { t } = useTranslation("navigation")
  return (
    <SidebarGroup data-project-group="">
      <SidebarGroupLabel>{t("projects")}</SidebarGroupLabel>
      <SidebarMenu />
    </SidebarGroup>
  )
}
