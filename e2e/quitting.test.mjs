// Quitting while a task command still waits for the database: Quit in the tray menu and
// SIGTERM each end palvo with status 0, about as fast as with nothing in flight (the
// exit with nothing in flight, in the same test, is the yardstick), and the waiting
// command stores nothing.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { databaseFile, holdWriteLock } from "./lib/database.mjs";
import { TrayMenu } from "./lib/desktop.mjs";
import { invokeOk, palvoBinary, palvoTest, readText, startPalvo, waitFor } from "./lib/palvo.mjs";

// palvo started by the driver through a script that writes palvo's process id and then
// its exit status, which the driver does not report.
async function startRecorded(sandbox, run) {
  const pidFile = join(sandbox.root, `palvo-${run}.pid`);
  const statusFile = join(sandbox.root, `palvo-${run}.status`);
  const script = join(sandbox.root, `palvo-${run}.sh`);
  await writeFile(
    script,
    `#!/bin/sh\n'${palvoBinary()}' "$@" &\necho $! > '${pidFile}'\nwait $!\n` +
      `echo $? > '${statusFile}.part' && mv '${statusFile}.part' '${statusFile}'\n`,
    { mode: 0o755 },
  );
  const driver = await startPalvo(sandbox, { binary: script });
  const pid = Number(await waitFor(() => readText(pidFile).then((text) => text?.trim() || false), "palvo's pid"));
  const alive = () => {
    try {
      process.kill(pid, 0);
      return true;
    } catch {
      return false;
    }
  };
  return {
    driver,
    pid,
    palvo: { pid, running: alive, output: () => "(see the driver's log)" },
    status: async () => {
      const text = await readText(statusFile);
      return text === null ? undefined : Number(text.trim());
    },
    kill: () => alive() && process.kill(pid, "SIGKILL"),
  };
}

// Asks palvo to end (Quit or SIGTERM) and gives its exit status and how long it took.
async function endTimed(run, how, menu) {
  const started = Date.now();
  if (how === "Quit") await menu.click("Quit");
  else process.kill(run.pid, "SIGTERM");
  for (;;) {
    const status = await run.status();
    if (status !== undefined) return { status, ms: Date.now() - started };
    if (Date.now() - started > 60_000) throw new Error(`palvo did not end within 60 s after ${how}`);
    await sleep(20);
  }
}

async function launchAndEnd(sandbox, setDriver, name, how, beforeEnd = async () => {}) {
  const run = await startRecorded(sandbox, name);
  setDriver(run.driver);
  try {
    const menu = await TrayMenu.of(run.palvo);
    await invokeOk(run.driver, "list_tasks", { filters: {} }); // the database is open
    await beforeEnd(run.driver);
    return await endTimed(run, how, menu);
  } finally {
    run.kill();
    await run.driver.stop();
    setDriver(undefined);
  }
}

palvoTest("Quit or SIGTERM with a command waiting for the database ends palvo at once with status 0",
  { launch: false, timeout: 300_000 },
  async ({ sandbox, setDriver }) => {
    const idle = await launchAndEnd(sandbox, setDriver, "idle", "Quit");
    assert.equal(idle.status, 0, "exit status with nothing in flight");

    for (const how of ["Quit", "SIGTERM"]) {
      let lock;
      try {
        const busy = await launchAndEnd(sandbox, setDriver, how, how, async (driver) => {
          // Taken once palvo has opened the database, whose migrations would wait for it.
          lock = holdWriteLock(sandbox);
          await lock.held;
          // The UI thread answers in order: once greet is answered, the task command is on
          // its worker, waiting for the lock (one round trip, so the exit comes soon after).
          await driver.executeAsyncScript(
            `const done = arguments[arguments.length - 1];
             window.__PALVO_SHELL__.invoke("create_task", { input: { title: "in flight" } }).catch(() => {});
             window.__PALVO_SHELL__.invoke("greet", { name: "after" }).then(done, done);`,
          );
        });
        assert.equal(busy.status, 0, `exit status after ${how} with a command in flight`);
        // Waiting out the busy timeout would add its 5 s; only a hang of that kind fails here.
        assert.ok(busy.ms < 2 * idle.ms + 2_500,
          `${how} took ${busy.ms} ms with a command in flight, ${idle.ms} ms with none`);
      } finally {
        await lock?.release();
      }
    }
    // Nothing of the database was still in use when palvo ended.
    const log = (await readText(sandbox.logFile)) ?? "";
    assert.doesNotMatch(log, /\[palvo_lib::db\]\[(WARN|ERROR)\]/);
    const { stdout } = await promisify(execFile)("sqlite3", [databaseFile(sandbox), "SELECT COUNT(*) FROM tasks;"]);
    assert.equal(stdout.trim(), "0", "the waiting commands stored nothing");
  },
);
