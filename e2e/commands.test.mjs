// Commands and events as the real page meets them: replies, rejection texts,
// unknown names, and a back-end event reaching a listening page.
import assert from "node:assert/strict";
import { join } from "node:path";

import { invoke, invokeOk, palvoTest, readText, waitFor, waitForPageLoad } from "./lib/palvo.mjs";

palvoTest("greet answers the page with its greeting", async ({ driver }) => {
  await waitForPageLoad(driver);
  assert.deepEqual(await invoke(driver, "greet", { name: "Ada" }), {
    fulfilled: true,
    value: "Hello, Ada! Welcome to Palvo.",
  });
});

const rejections = [
  {
    name: "greet without a name",
    command: "greet",
    args: {},
    reason: "invalid args `name` for command `greet`: command greet missing required key name",
  },
  {
    name: "greet with a number for the name",
    command: "greet",
    args: { name: 42 },
    reason: "invalid args `name` for command `greet`: invalid type: integer `42`, expected a string",
  },
  {
    name: "an opacity above 255",
    command: "set_easy_mode_opacity",
    args: { opacity: 300 },
    reason: "invalid args `opacity` for command `set_easy_mode_opacity`: invalid value: integer `300`, expected u8",
  },
  {
    name: "a negative opacity",
    command: "set_easy_mode_opacity",
    args: { opacity: -1 },
    reason: "invalid args `opacity` for command `set_easy_mode_opacity`: invalid value: integer `-1`, expected u8",
  },
  {
    name: "a fractional opacity",
    command: "set_easy_mode_opacity",
    args: { opacity: 1.5 },
    reason:
      "invalid args `opacity` for command `set_easy_mode_opacity`: invalid type: floating point `1.5`, expected u8",
  },
  {
    name: "a null settings update",
    command: "update_settings",
    args: { input: null },
    reason:
      "invalid args `input` for command `update_settings`: invalid type: null, expected struct SettingsUpdate",
  },
  {
    name: "an unknown theme",
    command: "update_settings",
    args: { input: { theme: "sepia" } },
    reason:
      "invalid args `input` for command `update_settings`: unknown variant `sepia`, expected one of `system`, `light`, `dark`",
  },
  {
    name: "a settings update with an unknown key",
    command: "update_settings",
    args: { input: { theme: "dark", bogus: 1 } },
    reason:
      "invalid args `input` for command `update_settings`: unknown field `bogus`, expected one of `locale`, " +
      "`theme`, `projectOrder`, `easyModeOpacity`, `easyModeMonitorRecency`, `easyModeMonitorSettlements`, " +
      "`easyModeVisibilityMode`",
  },
  { name: "an unknown command", command: "nope", args: {}, reason: "Command nope not found" },
  // The readers get the number as the page wrote it (JSON.stringify writes 1e20 in full).
  {
    name: "an id beyond 64 bits",
    command: "get_task",
    args: { id: 1e20 },
    reason: "invalid args `id` for command `get_task`: invalid value: integer `100000000000000000000`, expected i64",
  },
  {
    name: "an id just above the 64-bit range",
    command: "get_task",
    args: { id: 9223372036854775808 },
    reason: "invalid args `id` for command `get_task`: invalid value: integer `9223372036854776000`, expected i64",
  },
  {
    name: "arguments given as an array",
    command: "get_task",
    args: [],
    reason: "invalid args `id` for command `get_task`: command get_task missing required key id",
  },
];

palvoTest("a command without page arguments runs with any body", async ({ driver }) => {
  await waitForPageLoad(driver);
  assert.deepEqual(await invoke(driver, "show_main_window", []), { fulfilled: true, value: null });
  assert.deepEqual(await invoke(driver, "show_main_window", null), { fulfilled: true, value: null });
});

palvoTest("bad calls reject with the plain text and change nothing", async ({ driver, sandbox }) => {
  await waitForPageLoad(driver);
  const settingsFile = join(sandbox.configFolder, "settings.yaml");
  const settingsBefore = await invokeOk(driver, "get_settings");
  const fileBefore = await readText(settingsFile);

  for (const { name, command, args, reason } of rejections) {
    const outcome = await invoke(driver, command, args);
    assert.equal(outcome.fulfilled, false, `${name}: ${JSON.stringify(outcome)}`);
    assert.equal(outcome.reasonIsError, false, `${name}: the rejection is not wrapped in an Error`);
    assert.equal(outcome.reasonType, "string", `${name}: ${JSON.stringify(outcome.reason)}`);
    assert.equal(outcome.reason, reason, name);
  }

  assert.deepEqual(await invokeOk(driver, "get_settings"), settingsBefore);
  assert.equal(await readText(settingsFile), fileBefore);
});

palvoTest("update_settings tells a listening page and writes the file", async ({ driver, sandbox }) => {
  await waitForPageLoad(driver);
  await driver.executeAsyncScript(`
    const done = arguments[0];
    window.__e2eEvents = [];
    window.__PALVO_SHELL__
      .listen("palvo/settings-changed", (event) => window.__e2eEvents.push(event))
      .then(() => done(), (reason) => done(String(reason)));
  `);

  const reply = await invokeOk(driver, "update_settings", { input: { theme: "dark" } });
  assert.equal(reply.theme, "dark");
  assert.deepEqual(Object.keys(reply).sort(), [
    "easyModeMonitorRecency",
    "easyModeMonitorSettlements",
    "easyModeOpacity",
    "easyModeVisibilityMode",
    "locale",
    "projectOrder",
    "theme",
  ]);

  const events = await waitFor(async () => {
    const seen = await driver.executeScript("return window.__e2eEvents");
    return seen.length > 0 ? seen : undefined;
  }, "the settings-changed event in the page");
  assert.equal(events.length, 1, JSON.stringify(events));
  assert.equal(events[0].event, "palvo/settings-changed");
  assert.deepEqual(events[0].payload, reply);

  const file = await readText(join(sandbox.configFolder, "settings.yaml"));
  assert.match(file ?? "", /^theme: dark$/m);
});

palvoTest("a page that stopped listening gets no more events", async ({ driver }) => {
  await waitForPageLoad(driver);
  await driver.executeAsyncScript(`
    const done = arguments[0];
    window.__e2eEvents = [];
    const shell = window.__PALVO_SHELL__;
    shell.listen("palvo/settings-changed", (event) => window.__e2eEvents.push(event))
      .then((unlisten) => { unlisten(); return shell.listen("palvo/settings-changed", () => window.__e2eEvents.push("second")); })
      .then(() => done(), (reason) => done(String(reason)));
  `);
  await invokeOk(driver, "set_easy_mode_opacity", { opacity: 40 });
  // The listener still subscribed proves the event arrived; the first one saw nothing.
  const events = await waitFor(async () => {
    const seen = await driver.executeScript("return window.__e2eEvents");
    return seen.length > 0 ? seen : undefined;
  }, "the event at the remaining listener");
  assert.deepEqual(events, ["second"]);
});
