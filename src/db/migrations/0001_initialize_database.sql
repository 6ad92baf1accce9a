-- Creates the task store: the tasks with their status, the projects, and the
-- memberships of tasks in projects. A trigger on each of the two record tables
-- sets updated_at to the database clock whenever an UPDATE names an editable
-- column. Records are never removed: deleted_at marks a soft deletion.

CREATE TABLE tasks (
    id INTEGER PRIMARY KEY,
    title TEXT NOT NULL,
    description TEXT,
    priority INTEGER NOT NULL DEFAULT 3 CHECK (priority BETWEEN 1 AND 5),
    status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('active', 'completed')),
    due_at INTEGER,
    completed_at INTEGER,
    deleted_at INTEGER,
    created_at INTEGER NOT NULL DEFAULT (unixepoch()),
    updated_at INTEGER NOT NULL DEFAULT (unixepoch())
) STRICT;

CREATE TRIGGER tasks_updated_at_after_update
AFTER UPDATE OF title, description, priority, status, due_at, completed_at, deleted_at ON tasks
FOR EACH ROW
BEGIN
    UPDATE tasks SET updated_at = unixepoch() WHERE id = OLD.id;
END;

CREATE TABLE projects (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    color TEXT,
    icon TEXT,
    deleted_at INTEGER,
    created_at INTEGER NOT NULL DEFAULT (unixepoch()),
    updated_at INTEGER NOT NULL DEFAULT (unixepoch())
) STRICT;

CREATE TRIGGER projects_updated_at_after_update
AFTER UPDATE OF name, color, icon, deleted_at ON projects
FOR EACH ROW
BEGIN
    UPDATE projects SET updated_at = unixepoch() WHERE id = OLD.id;
END;

CREATE TABLE task_projects (
    task_id INTEGER NOT NULL,
    project_id INTEGER NOT NULL,
    created_at INTEGER NOT NULL DEFAULT (unixepoch()),
    PRIMARY KEY (task_id, project_id),
    FOREIGN KEY (task_id) REFERENCES tasks (id) ON DELETE CASCADE,
    FOREIGN KEY (project_id) REFERENCES projects (id) ON DELETE CASCADE
) STRICT, WITHOUT ROWID;

CREATE INDEX task_projects_project_id_task_id_idx ON task_projects (project_id, task_id);
