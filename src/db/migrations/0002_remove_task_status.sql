-- Moves completion from tasks.status to tasks.completed_at, then drops status:
-- from here on a task is completed exactly when completed_at is not null.
-- A completed task keeps a completion instant it already has; otherwise its last
-- update instant becomes its completion instant. The trigger is dropped first so
-- that this move leaves updated_at as it was, and is made again without status.

DROP TRIGGER tasks_updated_at_after_update;

UPDATE tasks
SET completed_at = COALESCE(completed_at, updated_at)
WHERE status = 'completed';

ALTER TABLE tasks DROP COLUMN status;

CREATE TRIGGER tasks_updated_at_after_update
AFTER UPDATE OF title, description, priority, due_at, completed_at, deleted_at ON tasks
FOR EACH ROW
BEGIN
    UPDATE tasks SET updated_at = unixepoch() WHERE id = OLD.id;
END;
