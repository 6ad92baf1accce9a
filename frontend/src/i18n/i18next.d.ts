// Types every text lookup by the English table, so a missing or misspelt key fails the build.
import "i18next"
import type { en } from "@/i18n/en"

declare module "i18next" {
  interface CustomTypeOptions {
    defaultNS: "app"
    resources: typeof en
  }
}
