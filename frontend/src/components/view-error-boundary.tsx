// Keeps a failure while rendering one view inside that view: the view gives way to an alert,
// the failure goes to the log, and the sidebar, header and other views stay usable. A new
// `resetKey` (another view) renders the children afresh.
import { AlertCircleIcon } from "lucide-react"
import { Component, type ErrorInfo, type ReactNode } from "react"
import { useTranslation } from "react-i18next"
import { Alert, AlertTitle } from "@/components/ui/alert"

type ViewErrorBoundaryProps = { resetKey: string; children: ReactNode }
type ViewErrorBoundaryState = { failed: boolean; resetKey: string }

export class ViewErrorBoundary extends Component<ViewErrorBoundaryProps, ViewErrorBoundaryState> {
  state: ViewErrorBoundaryState = { failed: false, resetKey: this.props.resetKey }

  static getDerivedStateFromProps(
    props: ViewErrorBoundaryProps,
    state: ViewErrorBoundaryState,
  ): Partial<ViewErrorBoundaryState> | null {
    return props.resetKey === state.resetKey ? null : { failed: false, resetKey: props.resetKey }
  }

  static getDerivedStateFromError(): Partial<ViewErrorBoundaryState> {
    return { failed: true }
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`Failed to render the view: ${errorText(error)}${info.componentStack ?? ""}`)
  }

  render() {
    return this.state.failed ? <ViewFailed /> : this.props.children
  }
}

function errorText(error: unknown): string {
  return error instanceof Error ? `${error.name}: ${error.message}` : String(error)
}

function ViewFailed() {
  const { t } = useTranslation("shell")
  return (
    <Alert variant="destructive">
      <AlertCircleIcon />
      <AlertTitle>{t("viewError")}</AlertTitle>
    </Alert>
  )
}
