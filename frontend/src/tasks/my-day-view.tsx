// The My Day page: a placeholder until the task views are built.
export function MyDayView() {
  return <div data-placeholder-view="my-day" className="rounded-xl border border-dashed p-6" />
}
