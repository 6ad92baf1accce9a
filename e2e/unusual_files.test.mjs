// Start-up with something other than palvo's own small file where it reads the
// window state or writes the log (a FIFO, a device, a link to one, a folder, a
// file past the read bound), stored window sizes at the edges of their range, and
// command messages whose numbers or first bytes are unusual. Each launch is waited
// for with a bound that only catches a hang.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir, mkdtemp, readdir, readFile, rm, stat, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";

import { launchPalvo, TrayMenu, visibleWindow, within, workArea } from "./lib/desktop.mjs";
import { palvoTest, readText, runPalvo, showMainWindow, startPalvo, waitFor, waitForPageLoad } from "./lib/palvo.mjs";

const run = promisify(execFile);
const title = "Palvo";
const seventeenMiB = 17 * 1024 * 1024;

const initializedLine = /\[palvo_lib\]\[INFO\] Palvo backend diagnostics initialized$/m;

// A record that would put the main window at a place no default gives it.
const recordedPlace = { width: 500, height: 300, x: 40, y: 30 };
const recordText = JSON.stringify({
  main: { ...recordedPlace, prev_x: 40, prev_y: 30, maximized: false, visible: true, decorated: true, fullscreen: false },
});

// Puts one kind of unusual file at the path; its folder exists.
const unusualFiles = {
  "a FIFO": (path) => run("mkfifo", [path]),
  "a character device": (path) => run("mknod", [path, "c", "1", "5"]),
  "a link to a device": (path) => symlink("/dev/zero", path),
  "a link to a FIFO": async (path) => {
    await run("mkfifo", [`${path}.fifo`]);
    await symlink(`${path}.fifo`, path);
  },
  "a folder": (path) => mkdir(path),
  "a 17 MiB file": (path) => writeFile(path, recordText.padEnd(seventeenMiB, " ")),
};

// Only a privileged user may make a device node.
const deviceNodes = await (async () => {
  const folder = await mkdtemp(join(tmpdir(), "palvo-e2e-node-"));
  try {
    await run("mknod", [join(folder, "zero"), "c", "1", "5"]);
    return true;
  } catch {
    return false;
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
})();
const skipFor = (kind) => (kind === "a character device" && !deviceNodes ? "device nodes need privileges" : undefined);

for (const [kind, make] of Object.entries(unusualFiles)) {
  palvoTest(`${kind} at .window-state.json is read as no state and the main window shows`,
    { launch: false, skip: skipFor(kind) },
    async ({ sandbox, setDriver }) => {
      await mkdir(sandbox.configFolder, { recursive: true });
      await make(join(sandbox.configFolder, ".window-state.json"));
      const driver = await startPalvo(sandbox);
      setDriver(driver);
      await waitForPageLoad(driver);
      await showMainWindow(driver);
      const window = await waitFor(() => visibleWindow(title), "the main window to show");
      assert.notDeepEqual({ width: window.width, height: window.height },
        { width: recordedPlace.width, height: recordedPlace.height }, "the record was not read");
    });

  palvoTest(`${kind} at logs/Palvo.log ${kind === "a 17 MiB file" ? "is rotated at start" : "ends start-up with status 101"}`,
    { launch: false, skip: skipFor(kind) },
    async ({ sandbox, setDriver }) => {
      const logs = join(sandbox.dataFolder, "logs");
      await mkdir(logs, { recursive: true });
      await make(sandbox.logFile);
      if (kind === "a 17 MiB file") {
        setDriver(await startPalvo(sandbox));
        await waitFor(async () => initializedLine.test((await readText(sandbox.logFile)) ?? ""), "the diagnostics line");
        const rotated = (await readdir(logs)).filter((name) => /^Palvo_.+\.log$/.test(name));
        assert.equal(rotated.length, 1, `rotated files: ${rotated}`);
        assert.equal((await stat(join(logs, rotated[0]))).size, seventeenMiB);
        return;
      }
      const ended = await runPalvo(sandbox, { timeoutMs: 60_000 });
      assert.equal(ended.code, 101, `status (stderr: ${ended.stderr})`);
      assert.ok(ended.stderr.includes(`failed to open log file ${sandbox.logFile}: `), ended.stderr);
    });
}

// Shows the main window as a second launch does and gives it once it is up.
async function launchAndShow(sandbox) {
  const palvo = launchPalvo(sandbox);
  await TrayMenu.of(palvo);
  const second = await runPalvo(sandbox);
  assert.equal(second.code, 0, `second launch status (stderr: ${second.stderr})`);
  return { palvo, window: await waitFor(() => visibleWindow(title), "the main window to show") };
}

// Seen, and no larger than the screen: its corner on it, its size more than a pixel.
function assertOnScreen(window, screen, description) {
  const seen = `${description}: ${JSON.stringify(window)} on ${JSON.stringify(screen)}`;
  assert.ok(window.width > 1 && window.height > 1 && window.width <= screen.width && window.height <= screen.height,
    seen);
  assert.ok(window.x >= screen.x && window.y >= screen.y && window.x < screen.x + screen.width
    && window.y < screen.y + screen.height, seen);
}

for (const size of [4294967295, 0, 100000]) {
  palvoTest(`a stored size of ${size} shows the main window on screen, also after a restart`, { launch: false },
    async ({ sandbox }) => {
      await mkdir(sandbox.configFolder, { recursive: true });
      const file = join(sandbox.configFolder, ".window-state.json");
      await writeFile(file, JSON.stringify({
        main: { width: size, height: size, x: 100, y: 80, prev_x: 100, prev_y: 80, maximized: false, visible: true,
          decorated: true, fullscreen: false },
      }));
      const screen = await workArea();
      for (const run of ["first start", "restart"]) {
        const { palvo, window } = await launchAndShow(sandbox);
        try {
          assertOnScreen(window, screen, run);
          palvo.signal("SIGTERM");
          assert.deepEqual(await within(palvo.exited, 20_000, "palvo to end after SIGTERM"), { code: 0, signal: null });
        } finally {
          await palvo.kill();
        }
        const saved = JSON.parse(await readFile(file, "utf8")).main;
        assert.ok(saved.width > 1 && saved.height > 1, `${run}: saved ${JSON.stringify(saved)}`);
      }
    });
}

// Posts a message text to the shell as the page API's channel carries it; the page's
// own API adds its token, which a raw post cannot. The reply is { ok, value }, value
// being the JSON text of the answer.
function postRaw(driver, text) {
  return driver.executeAsyncScript(
    `const [text, done] = arguments;
     window.webkit.messageHandlers.palvo.postMessage(text).then((reply) => done({ ok: reply.ok, value: JSON.parse(reply.value) }), (error) => done({ failed: String(error) }));`,
    [text],
  );
}

palvoTest("a message that begins with a byte-order mark is not valid JSON", async ({ driver }) => {
  await waitForPageLoad(driver);
  const reply = await postRaw(driver, `\uFEFF${JSON.stringify({ cmd: "get_task", args: { id: 1 } })}`);
  assert.deepEqual(reply, { ok: false, value: "invalid command message: not valid JSON" });
});

palvoTest("an id of 400 nines is refused with its digits as written", async ({ driver }) => {
  await waitForPageLoad(driver);
  const nines = "9".repeat(400);
  for (const digits of [nines, `-${nines}`]) {
    const outcome = await driver.executeAsyncScript(
      `const [digits, done] = arguments;
       window.__PALVO_SHELL__.invoke("get_task", { id: JSON.rawJSON(digits) }).then(
         (value) => done({ fulfilled: true, value }), (reason) => done({ fulfilled: false, reason }));`,
      [digits],
    );
    assert.deepEqual(outcome, {
      fulfilled: false,
      reason: `invalid args \`id\` for command \`get_task\`: invalid value: integer \`${digits}\`, expected i64`,
    });
  }
});
