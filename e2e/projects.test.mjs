// The project commands from the real page: the changes arrive as events in their order
// and the user's order lives in settings.yaml; a settings file that cannot be parsed
// stops the order-touching commands, stores no row, and the page's project list shows
// the failure; deleting a project keeps its tasks.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";

import { invoke, invokeOk, mainPage, palvoTest, readText, waitFor, waitForPageLoad } from "./lib/palvo.mjs";

async function openMainPage(driver) {
  await driver.switchToWindowWhere((url) => url === mainPage, `showing ${mainPage}`);
  await waitForPageLoad(driver);
  await waitFor(() => driver.executeScript("return document.querySelector('h1') !== null"), "the main page to mount");
}

// Collects the names of the two change events in window.__e2eEvents, in arrival order.
async function recordChangeEvents(driver) {
  await driver.executeAsyncScript(`
    const done = arguments[0];
    window.__e2eEvents = [];
    const shell = window.__PALVO_SHELL__;
    Promise.all([
      shell.listen("palvo/tasks-changed", (event) => window.__e2eEvents.push([event.event, event.payload])),
      shell.listen("palvo/projects-changed", (event) => window.__e2eEvents.push([event.event, event.payload])),
    ]).then(() => done(), (reason) => done(String(reason)));
  `);
}

// Waits for `count` events in all and takes them from the record.
async function takeEvents(driver, count) {
  const events = await waitFor(async () => {
    const seen = await driver.executeScript("return window.__e2eEvents");
    return seen.length >= count ? seen : undefined;
  }, `${count} change events in the page`);
  await driver.executeScript("window.__e2eEvents = []");
  return events.map(([name, payload]) => {
    assert.equal(payload, null, `${name} carries a null payload`);
    return name;
  });
}

const projectsChanged = "palvo/projects-changed";
const tasksChanged = "palvo/tasks-changed";
const namesOf = (projects) => projects.map((project) => project.name);
const activeProjects = (driver) => invokeOk(driver, "list_projects", { input: { deleted: false } });

async function storedOrder(sandbox) {
  const text = (await readText(join(sandbox.configFolder, "settings.yaml"))) ?? "";
  const block = /^project_order:(?: \[\])?\n((?:- -?\d+\n)*)/m.exec(text);
  assert.ok(block, `settings.yaml holds a project order:\n${text}`);
  return [...block[1].matchAll(/^- (-?\d+)$/gm)].map((match) => Number(match[1]));
}

palvoTest("projects are created, listed, reordered and deleted with their events in order", async ({ driver, sandbox }) => {
  await openMainPage(driver);
  await recordChangeEvents(driver);

  const garden = await invokeOk(driver, "create_project", { input: { name: "  Garden  ", color: " #27a7a1 ", icon: "" } });
  assert.deepEqual(
    { ...garden, createdAt: 0, updatedAt: 0 },
    { id: garden.id, name: "Garden", color: "#27a7a1", icon: null, deletedAt: null, createdAt: 0, updatedAt: 0, taskCount: 0 },
  );
  const taxes = await invokeOk(driver, "create_project", { input: { name: "Taxes" } });
  assert.deepEqual(await takeEvents(driver, 2), [projectsChanged, projectsChanged]);
  assert.deepEqual(namesOf(await activeProjects(driver)), ["Garden", "Taxes"]);
  assert.deepEqual(await storedOrder(sandbox), [garden.id, taxes.id]);

  const reordered = await invokeOk(driver, "reorder_projects", { input: { projectIds: [taxes.id, garden.id] } });
  assert.deepEqual(namesOf(reordered), ["Taxes", "Garden"]);
  assert.deepEqual(await takeEvents(driver, 1), [projectsChanged]);
  assert.deepEqual(namesOf(await activeProjects(driver)), ["Taxes", "Garden"]);
  assert.deepEqual(await storedOrder(sandbox), [taxes.id, garden.id]);

  assert.deepEqual(await invoke(driver, "reorder_projects", { input: { projectIds: [taxes.id, taxes.id] } }), {
    fulfilled: false,
    reason: { code: "validation", message: "Project order contains duplicate project IDs." },
    reasonType: "object",
    reasonIsError: false,
  });

  const deleted = await invokeOk(driver, "delete_project", { id: garden.id });
  assert.equal(deleted.name, "Garden");
  assert.equal(typeof deleted.deletedAt, "number");
  assert.deepEqual(await takeEvents(driver, 2), [projectsChanged, tasksChanged]);
  assert.deepEqual(namesOf(await activeProjects(driver)), ["Taxes"]);
  assert.deepEqual(namesOf(await invokeOk(driver, "list_projects", { input: { deleted: true } })), ["Garden"]);
  assert.deepEqual(await storedOrder(sandbox), [taxes.id]);
});

palvoTest("a settings.yaml that cannot be parsed answers settings, stores no row and shows in the page", async ({ driver, sandbox }) => {
  await openMainPage(driver);
  const kept = await invokeOk(driver, "create_project", { input: { name: "Kept" } });
  const settingsFile = join(sandbox.configFolder, "settings.yaml");
  const malformed = "theme: Dark\nproject_order: [1]\n";
  await mkdir(sandbox.configFolder, { recursive: true });
  await writeFile(settingsFile, malformed);
  const message =
    `settings error: failed to parse ${settingsFile}: ` +
    "unknown variant `Dark`, expected one of `system`, `light`, `dark` at line 1 column 8";

  assert.deepEqual(await invoke(driver, "create_project", { input: { name: "Lost" } }), {
    fulfilled: false,
    reason: { code: "settings", message },
    reasonType: "object",
    reasonIsError: false,
  });
  const deleted = await invoke(driver, "delete_project", { id: kept.id });
  assert.deepEqual(deleted.reason, { code: "settings", message });
  // Update and the deleted list never touch the file; the active list does.
  assert.equal((await invokeOk(driver, "update_project", { id: kept.id, input: { name: "Still here" } })).name, "Still here");
  assert.deepEqual(await invokeOk(driver, "list_projects", { input: { deleted: true } }), []);
  assert.deepEqual((await invoke(driver, "list_projects", { input: {} })).reason, { code: "settings", message });
  assert.equal(await readText(settingsFile), malformed);

  // A task change makes the page reload its project list, which now fails: the page
  // shows the back end's text.
  await invokeOk(driver, "create_task", { input: { title: "nudge" } });
  await waitFor(
    async () => (await driver.executeScript("return document.body.innerText")).includes(message),
    "the page's toast with the settings error",
  );

  // Repaired by hand, the file serves again, and no row of the refused create appeared.
  await writeFile(settingsFile, "theme: dark\n");
  assert.deepEqual(namesOf(await activeProjects(driver)), ["Still here"]);
});

palvoTest("a deleted project's task stays listed, outside the project", async ({ driver }) => {
  await openMainPage(driver);
  const errands = await invokeOk(driver, "create_project", { input: { name: "Errands" } });
  const home = await invokeOk(driver, "create_project", { input: { name: "Home" } });
  const task = await invokeOk(driver, "create_task", { input: { title: "Post a letter", projectIds: [errands.id, home.id] } });
  assert.equal((await activeProjects(driver)).find((project) => project.id === errands.id).taskCount, 1);

  const deleted = await invokeOk(driver, "delete_project", { id: errands.id });
  assert.equal(deleted.taskCount, 0);

  const [listed] = await invokeOk(driver, "list_tasks", { filters: {} });
  assert.equal(listed.id, task.id);
  assert.equal(listed.deletedAt, null);
  assert.equal(listed.updatedAt, task.updatedAt);
  assert.deepEqual(listed.projectIds, [home.id]);
  assert.deepEqual((await invokeOk(driver, "list_tasks", { filters: { projectIds: [errands.id] } })).length, 0);
  const restored = await invokeOk(driver, "restore_project", { id: errands.id });
  assert.equal(restored.taskCount, 0);
});
