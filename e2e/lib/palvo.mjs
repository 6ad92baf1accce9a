// Starting and stopping palvo for a test: fresh XDG folders, palvo launched by
// WebKitWebDriver with automation allowed, screenshots and logs kept on failure.
import { spawn } from "node:child_process";
import { chmod, copyFile, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";

import { waitFor } from "./wait.mjs";
import { WebDriver, childPids } from "./webdriver.mjs";

export { waitFor };

export const identifier = "ca.brenic.palvo";
export const artifactsFolder = join(dirname(fileURLToPath(import.meta.url)), "..", "artifacts");
export const mainPage = "palvo://localhost/index.html";
export const easyModePage = "palvo://localhost/index.html?view=easy-mode";

export function palvoBinary() {
  const binary = process.env.PALVO_BINARY;
  if (!binary) throw new Error("PALVO_BINARY must name the palvo executable");
  return binary;
}

// A temporary home for one test: data, config, cache and runtime folders. The
// path stays short: the single-instance socket lives in the runtime folder and
// a Unix socket path has room for about 100 bytes.
// Turns the sandbox desktop's animations off, as the desktop's switch does; web views then
// report "(prefers-reduced-motion)". Before palvo starts.
export async function turnOffAnimations(sandbox) {
  const gtk = join(sandbox.env.XDG_CONFIG_HOME, "gtk-3.0");
  await mkdir(gtk, { recursive: true });
  await writeFile(join(gtk, "settings.ini"), "[Settings]\ngtk-enable-animations=false\n");
}

export async function makeSandbox() {
  const root = await mkdtemp(join(tmpdir(), "palvo-e2e-"));
  const folders = {
    XDG_DATA_HOME: join(root, "data"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_CACHE_HOME: join(root, "cache"),
    XDG_RUNTIME_DIR: join(root, "runtime"),
  };
  for (const folder of Object.values(folders)) await mkdir(folder, { recursive: true });
  await chmod(folders.XDG_RUNTIME_DIR, 0o700);
  const env = { ...process.env, ...folders, NO_AT_BRIDGE: "1" };
  delete env.PALVO_AUTOMATION;
  return {
    root,
    env,
    dataFolder: join(folders.XDG_DATA_HOME, identifier),
    configFolder: join(folders.XDG_CONFIG_HOME, identifier),
    logFile: join(folders.XDG_DATA_HOME, identifier, "logs", "Palvo.log"),
    driverLog: join(root, "webdriver.log"),
    // A web process that is still ending may write its shader cache meanwhile.
    remove: () => rm(root, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }),
  };
}

// palvo under WebKitWebDriver: the session starts on the main web view.
export async function startPalvo(
  sandbox,
  { automation = true, sessionTimeoutMs = 60_000, binary = palvoBinary() } = {},
) {
  const env = { ...sandbox.env };
  if (automation) env.PALVO_AUTOMATION = "1";
  const driver = await WebDriver.start({ env, logFile: sandbox.driverLog });
  try {
    // WebKitWebDriver passes only these arguments; palvo ignores its command line.
    const session = driver.newSession({ binary, args: ["--automation"], timeoutMs: sessionTimeoutMs });
    const watch = new AbortController();
    await Promise.race([session, browserEnded(driver, sandbox, watch.signal)]).finally(() => watch.abort());
  } catch (error) {
    await driver.stop();
    throw error;
  }
  return driver;
}

// The driver keeps waiting for a browser that ended; this notices instead.
async function browserEnded(driver, sandbox, signal) {
  let seen = false;
  while (!signal.aborted) {
    const running = (await childPids(driver.pid)).length > 0;
    if (running) seen = true;
    else if (seen) {
      const log = (await readText(sandbox.driverLog)) ?? "";
      throw new Error(`palvo ended before the session started; its output:\n${log.slice(-2000)}`);
    }
    await sleep(200);
  }
}

// palvo as a plain process (no driver), with the sandbox's environment.
export function runPalvo(sandbox, { args = [], timeoutMs = 30_000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(palvoBinary(), args, { env: sandbox.env, stdio: ["ignore", "pipe", "pipe"] });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`palvo did not end within ${timeoutMs} ms`));
    }, timeoutMs);
    child.on("error", (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.on("exit", (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr });
    });
  });
}

export async function readText(file) {
  try {
    return await readFile(file, "utf8");
  } catch (error) {
    if (error.code === "ENOENT") return null;
    throw error;
  }
}

// Calls a command through the page API of the current frame. The outcome comes
// back as it reached the page: { fulfilled, value } or { fulfilled: false, reason,
// reasonType, reasonIsError }, so a test sees whether the rejection was wrapped.
export function invoke(driver, command, args = {}) {
  return driver.executeAsyncScript(
    `const [command, args, done] = arguments;
     window.__PALVO_SHELL__.invoke(command, args).then(
       (value) => done({ fulfilled: true, value }),
       (reason) => done({
         fulfilled: false,
         reason: reason instanceof Error ? reason.message : reason,
         reasonType: typeof reason,
         reasonIsError: reason instanceof Error,
       }),
     );`,
    [command, args],
  );
}

// The value a command resolves with; a rejection fails the test with its reason.
export async function invokeOk(driver, command, args = {}) {
  const outcome = await invoke(driver, command, args);
  if (!outcome.fulfilled) throw new Error(`${command} was rejected: ${JSON.stringify(outcome.reason)}`);
  return outcome.value;
}

export function waitForPageLoad(driver) {
  return waitFor(
    async () => (await driver.executeScript("return document.readyState")) === "complete",
    "the page to load",
  );
}

// The main window starts hidden and its page shows it. Until the page can, the
// driver's window-rect request maps it: WebKit paints only a visible window.
// Gives who showed it: "page", "command" or "driver".
export async function showMainWindow(driver) {
  const visible = async () => (await driver.executeScript("return document.visibilityState")) === "visible";
  if (await visible()) return "page";
  let by = "command";
  const shown = await invoke(driver, "show_main_window");
  if (!shown.fulfilled) {
    if (shown.reason !== "Command show_main_window not found")
      throw new Error(`show_main_window was rejected: ${JSON.stringify(shown.reason)}`);
    const { width, height } = await driver.windowRect();
    await driver.setWindowRect({ width, height });
    by = "driver";
  }
  await waitFor(visible, "the main window to be visible");
  return by;
}

async function saveArtifacts(name, sandbox, driver) {
  const folder = join(artifactsFolder, name.replace(/[^A-Za-z0-9_-]+/g, "-"));
  await mkdir(folder, { recursive: true });
  await copyFile(sandbox.driverLog, join(folder, "webdriver.log")).catch(() => {});
  await copyFile(sandbox.logFile, join(folder, "Palvo.log")).catch(() => {});
  if (!driver?.hasSession) return folder;
  try {
    for (const { handle, url } of await driver.windows()) {
      await driver.switchToWindow(handle);
      const visible = await driver.executeScript("return document.visibilityState === 'visible'");
      const file = join(folder, `${handle}.png`);
      if (visible) await writeFile(file, await driver.screenshot());
      await writeFile(join(folder, `${handle}.txt`), `${url}\nvisible: ${visible}\n`);
    }
  } catch (error) {
    await writeFile(join(folder, "screenshot-error.txt"), String(error?.stack ?? error));
  }
  return folder;
}

// A test with its own sandbox and (unless { launch: false }) a palvo under the
// driver. The body gets { driver, sandbox }; a failure keeps screenshots of the
// visible windows and the logs under e2e/artifacts/<test name>/. With { todo:
// "why" } the test runs and reports, but a failure does not fail the run; with
// { skip: "why" } it does not run.
export function palvoTest(name, options, body) {
  if (typeof options === "function") {
    body = options;
    options = {};
  }
  test(name, { timeout: options.timeout ?? 180_000, todo: options.todo, skip: options.skip }, async () => {
    const sandbox = await makeSandbox();
    let driver;
    try {
      if (options.launch !== false) driver = await startPalvo(sandbox);
      await body({ driver, sandbox, setDriver: (next) => (driver = next) });
    } catch (error) {
      const folder = await saveArtifacts(name, sandbox, driver).catch(() => null);
      if (!folder) throw error;
      throw new Error(`${error?.message ?? error}\n(artifacts: ${folder})`, { cause: error });
    } finally {
      if (driver) await driver.stop();
      await sandbox.remove();
    }
  });
}
