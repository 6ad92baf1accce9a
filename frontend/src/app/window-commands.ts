// The window commands the main page's frame sends. Only this module and the bindings name them
// for the frame.
import { commands, type CommandResult } from "@/bindings"

// Asks the shell to show the main window; the answer as it came, for the caller to report.
export function showMainWindow(): Promise<CommandResult<null, string>> {
  return commands.showMainWindow()
}
