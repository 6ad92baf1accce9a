// The settings commands as the pages call them: each gives the settings the back end replies
// with, or an Error whose message is the back end's text exactly as sent. Only this module and
// the bindings name settings commands.
import { commands, type Settings, type SettingsUpdate } from "@/bindings"
import { commandReply } from "@/lib/command-result"

export function fetchSettings(): Promise<Settings> {
  return commandReply(commands.getSettings())
}

export function updateSettings(change: SettingsUpdate): Promise<Settings> {
  return commandReply(commands.updateSettings(change))
}

// Stored clamped to the opacity bounds.
export function saveEasyModeOpacity(opacity: number): Promise<Settings> {
  return commandReply(commands.setEasyModeOpacity(opacity))
}
