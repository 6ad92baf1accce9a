// A list far longer than SQLite takes bound values in one statement: 300,000 tasks in 50
// projects, written by the sqlite3 tool into the file the app made, read whole by the page and
// shown by the Tasks view.
import assert from "node:assert/strict";

import { runSql } from "./lib/database.mjs";
import { openApp, openTasksPage } from "./lib/page.mjs";
import { palvoTest, waitFor } from "./lib/palvo.mjs";

const taskCount = 300_000;

// Task i is due i minutes after a fixed instant (so the list is in id order), every fifth one is
// completed, and it belongs to project 1 + i % 50, and to project 1 + (i + 7) % 50 when i is even.
const seed = `
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
  INSERT INTO projects (id, name) SELECT i, 'Project ' || i FROM n;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${taskCount})
  INSERT INTO tasks (id, title, priority, due_at, completed_at)
  SELECT i, 'Task ' || i, 1 + i % 5, 1700000000 + i * 60, CASE WHEN i % 5 = 0 THEN 1700000000 END FROM n;
  INSERT INTO task_projects (task_id, project_id) SELECT id, 1 + id % 50 FROM tasks;
  INSERT INTO task_projects (task_id, project_id) SELECT id, 1 + (id + 7) % 50 FROM tasks WHERE id % 2 = 0;
`;

// What the page reads of the whole list, summed up in the page: only the figures cross the driver.
const listSummary = (driver, filters) =>
  driver.executeAsyncScript(
    `const [filters, done] = arguments;
     window.__PALVO_SHELL__.invoke("list_tasks", { filters }).then(
       (tasks) => {
         let inOrder = true;
         let wrongProjects = null;
         tasks.forEach((task, index) => {
           if (index > 0 && task.id <= tasks[index - 1].id) inOrder = false;
           const first = 1 + (task.id % 50);
           const expected = task.id % 2 === 0 ? [first, 1 + ((task.id + 7) % 50)].sort((a, b) => a - b) : [first];
           if (wrongProjects === null && JSON.stringify(task.projectIds) !== JSON.stringify(expected))
             wrongProjects = { id: task.id, projectIds: task.projectIds, expected };
         });
         done({ count: tasks.length, firstId: tasks[0]?.id, lastId: tasks.at(-1)?.id, inOrder, wrongProjects });
       },
       (reason) => done({ rejected: reason }),
     );`,
    [filters],
  );

palvoTest("a list of 300,000 tasks reads whole with every task's projects and shows in Tasks", { timeout: 300_000 }, async ({ driver, sandbox }) => {
  await openApp(driver);
  await runSql(sandbox, seed);

  assert.deepEqual(await listSummary(driver, {}), {
    count: taskCount,
    firstId: 1,
    lastId: taskCount,
    inOrder: true,
    wrongProjects: null,
  });
  // A filtered list takes its memberships by the same filter: the open tasks of project 4.
  const openInFour = await listSummary(driver, { completed: false, projectIds: [4] });
  assert.equal(openInFour.rejected, undefined, JSON.stringify(openInFour.rejected));
  assert.equal(openInFour.wrongProjects, null);
  assert.equal(openInFour.count, 12_000);

  await openTasksPage(driver);
  await waitFor(
    () => driver.executeScript("return document.querySelector('[data-slot=task-table-viewport] tr[data-task-id]') !== null"),
    "the Tasks rows",
    120_000,
  );
  assert.deepEqual(await driver.executeScript("return [...document.querySelectorAll('[role=alert]')].map((alert) => alert.textContent)"), []);
});
