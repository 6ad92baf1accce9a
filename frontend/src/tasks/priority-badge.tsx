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

export function PriorityBadge({ priority, className }: { priority: number; className?: string }) {
  const labels = usePriorityLabels()
  const name = taskPriorityName(priority) ?? "Normal"
  return (
    <Badge variant="outline" data-priority={priority} className={cn(priorityBadgeVariants({ level: name }), className)}>
      {labels[name]}
    </Badge>
  )
}
