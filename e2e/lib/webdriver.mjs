// A small WebDriver client for WebKitWebDriver: just the commands the tests use,
// over fetch. Each driver serves one session of one palvo process.
import { spawn } from "node:child_process";
import { createWriteStream } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";

const driverBinary = process.env.PALVO_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";

export class WebDriverError extends Error {
  constructor(command, value) {
    super(`${command}: ${value?.error ?? "error"}: ${value?.message ?? JSON.stringify(value)}`);
    this.error = value?.error;
  }
}

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The processes the driver started (the browser it launched), by pid.
export async function childPids(pid) {
  try {
    const text = await readFile(`/proc/${pid}/task/${pid}/children`, "utf8");
    return text.split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

export class WebDriver {
  // Starts WebKitWebDriver on a free port with this environment; its output
  // (and that of the browser it launches) goes to logFile.
  static async start({ env, logFile }) {
    const port = await freePort();
    const log = createWriteStream(logFile, { flags: "a" });
    await new Promise((resolve) => log.on("open", resolve));
    const child = spawn(driverBinary, [`--port=${port}`], { env, stdio: ["ignore", log, log] });
    const driver = new WebDriver(child, port, log);
    const deadline = Date.now() + 20_000;
    for (;;) {
      if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended with status ${child.exitCode}`);
      try {
        const status = await driver.#request("GET", "/status", undefined, 2_000);
        if (status?.ready !== false) return driver;
      } catch {
        // not listening yet
      }
      if (Date.now() > deadline) throw new Error("WebKitWebDriver did not start");
      await sleep(100);
    }
  }

  #child;
  #log;
  #sessionId;

  constructor(child, port, log) {
    this.#child = child;
    this.#log = log;
    this.baseUrl = `http://127.0.0.1:${port}`;
  }

  async #request(method, path, body, timeoutMs = 60_000) {
    const response = await fetch(this.baseUrl + path, {
      method,
      headers: body === undefined ? {} : { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeoutMs),
    });
    const text = await response.text();
    const value = text ? JSON.parse(text).value : null;
    if (!response.ok) throw new WebDriverError(`${method} ${path}`, value);
    return value;
  }

  #session(method, path, body, timeoutMs) {
    if (!this.#sessionId) throw new Error("no WebDriver session");
    return this.#request(method, `/session/${this.#sessionId}${path}`, body, timeoutMs);
  }

  // Launches the binary under automation; the session starts on its main web view.
  async newSession({ binary, args = [], timeoutMs = 60_000 }) {
    const value = await this.#request(
      "POST",
      "/session",
      { capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args } } } },
      timeoutMs,
    );
    this.#sessionId = value.sessionId;
    return value;
  }

  get pid() {
    return this.#child.pid;
  }

  get hasSession() {
    return Boolean(this.#sessionId);
  }

  url() {
    return this.#session("GET", "/url");
  }

  windowHandles() {
    return this.#session("GET", "/window/handles");
  }

  currentWindowHandle() {
    return this.#session("GET", "/window");
  }

  switchToWindow(handle) {
    return this.#session("POST", "/window", { handle });
  }

  windowRect() {
    return this.#session("GET", "/window/rect");
  }

  // Moves or resizes the current window: any of { x, y, width, height }.
  setWindowRect(rect) {
    return this.#session("POST", "/window/rect", rect);
  }

  maximizeWindow() {
    return this.#session("POST", "/window/maximize", {});
  }

  // Makes the frame at this index of the current browsing context (or, with
  // null, the top frame) the one that scripts run in.
  switchToFrame(id) {
    return this.#session("POST", "/frame", { id });
  }

  switchToParentFrame() {
    return this.#session("POST", "/frame/parent", {});
  }

  executeScript(script, args = []) {
    return this.#session("POST", "/execute/sync", { script, args });
  }

  // The script gets a callback as its last argument and calls it with the result.
  executeAsyncScript(script, args = []) {
    return this.#session("POST", "/execute/async", { script, args });
  }

  // PNG bytes of the current window. WebKit never paints a hidden window, so a
  // caller checks visibility first; the timeout guards the rest.
  async screenshot(timeoutMs = 10_000) {
    return Buffer.from(await this.#session("GET", "/screenshot", undefined, timeoutMs), "base64");
  }

  // Every window handle with the URL its page shows.
  async windows() {
    const current = await this.currentWindowHandle().catch(() => null);
    const result = [];
    for (const handle of await this.windowHandles()) {
      await this.switchToWindow(handle);
      result.push({ handle, url: await this.url() });
    }
    if (current) await this.switchToWindow(current).catch(() => {});
    return result;
  }

  // Switches to the window whose URL passes the test; fails when none does.
  async switchToWindowWhere(test, description) {
    for (const { handle, url } of await this.windows()) {
      if (test(url)) {
        await this.switchToWindow(handle);
        return handle;
      }
    }
    throw new Error(`no window ${description}`);
  }

  // Ends the session (the driver then ends the browser), the driver, and any
  // process the driver left behind.
  async stop() {
    const pid = this.#child.pid;
    const children = await childPids(pid);
    if (this.#sessionId) {
      await this.#request("DELETE", `/session/${this.#sessionId}`, undefined, 10_000).catch(() => {});
      this.#sessionId = undefined;
    }
    const ended = new Promise((resolve) => {
      if (this.#child.exitCode !== null || this.#child.signalCode !== null) resolve();
      else this.#child.once("exit", resolve);
    });
    this.#child.kill("SIGTERM");
    await Promise.race([ended, sleep(5_000)]);
    if (this.#child.exitCode === null && this.#child.signalCode === null) this.#child.kill("SIGKILL");
    for (const child of children) {
      if (alive(child)) process.kill(child, "SIGKILL");
    }
    await new Promise((resolve) => this.#log.end(resolve));
  }
}
