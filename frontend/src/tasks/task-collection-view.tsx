// The task table: a placeholder until the task views are built.
export function TaskCollectionView() {
  return <div data-placeholder-view="tasks" className="rounded-xl border border-dashed p-6" />
}
