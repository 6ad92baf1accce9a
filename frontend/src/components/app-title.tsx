// The product name with the app version, shared by both pages.
export function AppTitle() {
  return (
    <header className="flex items-baseline gap-2">
      <h1 className="font-sans text-3xl font-semibold tracking-tight">Palvo</h1>
      <span className="text-sm text-neutral-500">{__APP_VERSION__}</span>
    </header>
  )
}
