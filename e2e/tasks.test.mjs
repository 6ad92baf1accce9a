// The task store from the real page: a task created by the page is listed once the
// change event has reached it, and a refused create stores nothing.
import assert from "node:assert/strict";
import { join } from "node:path";
import { stat } from "node:fs/promises";

import { invoke, invokeOk, palvoTest, waitFor, waitForPageLoad } from "./lib/palvo.mjs";

palvoTest("a task created from the page is listed after tasks-changed reaches it", async ({ driver, sandbox }) => {
  await waitForPageLoad(driver);
  await driver.executeAsyncScript(`
    const done = arguments[0];
    window.__e2eEvents = [];
    const shell = window.__PALVO_SHELL__;
    Promise.all([
      shell.listen("palvo/tasks-changed", (event) => window.__e2eEvents.push(event.event)),
      shell.listen("palvo/projects-changed", (event) => window.__e2eEvents.push(event.event)),
    ]).then(() => done(), (reason) => done(String(reason)));
  `);

  const created = await invokeOk(driver, "create_task", { input: { title: "  Buy bread  ", priority: 4 } });
  assert.equal(created.title, "Buy bread");
  assert.equal(created.priority, 4);
  assert.deepEqual(created.projectIds, []);

  const events = await waitFor(async () => {
    const seen = await driver.executeScript("return window.__e2eEvents");
    return seen.length >= 2 ? seen : undefined;
  }, "the change events in the page");
  assert.deepEqual(events, ["palvo/tasks-changed", "palvo/projects-changed"]);

  const listed = await invokeOk(driver, "list_tasks", { filters: {} });
  assert.deepEqual(
    listed.map((task) => [task.id, task.title]),
    [[created.id, "Buy bread"]],
  );
  assert.ok((await stat(join(sandbox.dataFolder, "palvo.sqlite3"))).size > 0);
});

palvoTest("a refused create answers its error record and stores nothing", async ({ driver }) => {
  await waitForPageLoad(driver);
  assert.deepEqual(await invoke(driver, "create_task", { input: { title: "   " } }), {
    fulfilled: false,
    reason: { code: "validation", message: "Task title is required." },
    reasonType: "object",
    reasonIsError: false,
  });
  assert.deepEqual(await invokeOk(driver, "list_tasks", { filters: {} }), []);
});
