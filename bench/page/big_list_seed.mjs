import { runSql } from "../../e2e/lib/database.mjs";
import { makeSandbox, startPalvo, waitForPageLoad } from "../../e2e/lib/palvo.mjs";

// The big lists' tasks, as statements for the sqlite3 tool on the file the app made: 50
// projects, a quarter of the tasks undated, the rest due from 100 hours ago to 100 hours ahead,
// a fifth completed, six in seven in one project each.
export function seedBigList(count) {
  const now = Math.floor(Date.now() / 1000);
  return `DELETE FROM task_projects; DELETE FROM tasks; DELETE FROM projects;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
    INSERT INTO projects (id, name) SELECT i, 'Project ' || i FROM n;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})
    INSERT INTO tasks (id, title, description, priority, due_at, completed_at)
    SELECT i, 'Task ' || i, CASE WHEN i % 3 = 0 THEN 'Notes on task ' || i END, 1 + i % 5,
           CASE WHEN i % 4 = 0 THEN NULL ELSE ${now} + ((i % 200) - 100) * 3600 END,
           CASE WHEN i % 5 = 0 THEN ${now} END FROM n;
    INSERT INTO task_projects (task_id, project_id) SELECT id, 1 + id % 50 FROM tasks WHERE id % 7 <> 0;\n`;
}

// A fresh sandbox whose database palvo made and the big list then filled with `count` tasks.
export async function seededSandbox(count) {
  const sandbox = await makeSandbox();
  try {
    const driver = await startPalvo(sandbox);
    await waitForPageLoad(driver);
    await runSql(sandbox, seedBigList(count));
    await driver.stop();
  } catch (error) {
    await sandbox.remove();
    throw error;
  }
  return sandbox;
}
