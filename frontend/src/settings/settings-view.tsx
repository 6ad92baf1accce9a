// The settings page: a placeholder until the settings view is built.
export function SettingsView() {
  return <div data-placeholder-view="settings" className="rounded-xl border border-dashed p-6" />
}
