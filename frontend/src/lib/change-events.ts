// The back end announces every stored change with an event before it answers the command,
// and the page refetches the affected lists as soon as the event arrives. A change's own
// invalidation that comes after such an event joins the refetches in flight instead of
// restarting them: restarting would fetch the same lists a second time before the change
// counts as finished. Without an event since the change was sent it restarts them, so a
// fetch that began before the change was stored never stands for the new list.
export type ChangeTopic = "tasks" | "projects"

const eventsSeen: Record<ChangeTopic, number> = { tasks: 0, projects: 0 }

export function noteChangeEvent(topic: ChangeTopic): void {
  eventsSeen[topic] += 1
}

export type ChangeMark = Readonly<Record<ChangeTopic, number>>

// Taken just before a change is sent.
export function takeChangeMark(): ChangeMark {
  return { ...eventsSeen }
}

// Whether a refetch in flight must be restarted for a change sent at the mark.
export function mustRestartRefetch(topic: ChangeTopic, mark: ChangeMark | undefined): boolean {
  return mark === undefined || eventsSeen[topic] === mark[topic]
}
