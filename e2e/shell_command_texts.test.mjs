// The shell's own commands (the event listeners, the page log) read their
// arguments with the readers of every command, so a page meets the same texts.
import assert from "node:assert/strict";

import { invoke, palvoTest, waitForPageLoad } from "./lib/palvo.mjs";

palvoTest("the shell's own commands refuse an argument with the texts of every command", async ({ driver }) => {
  await waitForPageLoad(driver);
  const cases = [
    ["plugin:event|listen", { event: 5, handler: 1 },
      "invalid args `event` for command `listen`: invalid type: integer `5`, expected a string"],
    ["plugin:event|listen", { event: "palvo/tasks-changed", handler: -1 },
      "invalid args `handler` for command `listen`: invalid value: integer `-1`, expected u32"],
    ["plugin:event|unlisten", [], "invalid args `event` for command `unlisten`: command unlisten missing required key event"],
    ["plugin:log|log", { level: "\u0001", message: "m" },
      "invalid args `level` for command `log`: invalid type: string \"\\u{1}\", expected a log level from 1 to 5"],
  ];
  for (const [command, args, reason] of cases)
    assert.deepEqual(await invoke(driver, command, args),
      { fulfilled: false, reason, reasonType: "string", reasonIsError: false }, command);
});
