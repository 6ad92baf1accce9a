-- Indexes the soft-deleted tasks, so that the task counts of the projects can
-- take the deleted members off the membership counts without reading every task.

CREATE INDEX tasks_deleted_at_idx ON tasks (deleted_at) WHERE deleted_at IS NOT NULL;
