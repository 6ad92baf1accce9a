// A priority level as a small outlined pill in the level's colour.
import { cva } from "class-variance-authority"
import { Badge } from "@/components/ui/badge"
import { cn } from "@/lib/cn"
import { taskPriorityName, usePriorityLabels, type TaskPriorityName } from "@/tasks/task-priority"

const priorityBadgeVariants = cva("", {
  variants: {
    level: {
      Lowest: "border-priority-lowest/25 bg-priority-lowest/10 text-priority-lowest",
      Low: "border-priority-low/25 bg-priority-low/10 text-priority-low",
      Normal: "border-priority-normal/25 bg-priority-normal/10 text-priority-normal",
      High: "border-priority-high/30 bg-priority-high/10 text-priority-high",
      Urgent: "border-priority-urgent/30 bg-priority-urgent/10 text-priority-urgent",
    } satisfies Record<TaskPriorityName, string>,
  },
})

type PriorityBadgeProps = { priority: number; className?: string }

export function PriorityBadge({ priority, className }: PriorityBadgeProps) {
  const labels = usePriorityLabels()
  return <PriorityBadgeView priority={priority} label={labels[taskPriorityName(priority) ?? "Normal"]} className={className} />
}

// The badge with its label already translated: a table row has it in its record, and spares
// each row a subscription to the language.
export function PriorityBadgeView({ priority, label, className }: PriorityBadgeProps & { label: string }) {
  const name = taskPriorityName(priority) ?? "Normal"
  return (
    <Badge variant="outline" data-priority={priority} className={cn(priorityBadgeVariants({ level: name }), className)}>
      {label}
    </Badge>
  )
}
