// A small WebDriver client for WebKitWebDriver: just the commands the tests use,
// over fetch. Each driver serves one session of one palvo process.
import { spawn } from "node:child_process";
import { createWriteStream } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:net";
import { setTimeout as sleep } from "node:timers/promises";

import { waitFor } from "./wait.mjs";

const driverBinary = process.env.PALVO_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";

// The W3C key codes the tests press.
export const Keys = Object.freeze({
  backspace: "\uE003",
  tab: "\uE004",
  enter: "\uE007",
  escape: "\uE00C",
  space: "\uE00D",
  end: "\uE010",
  home: "\uE011",
  arrowUp: "\uE013",
  arrowRight: "\uE014",
  arrowDown: "\uE015",
  shift: "\uE008",
  control: "\uE009",
});

const elementKey = "element-6066-11e4-a52e-4f735466cecf";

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

  // Elements by CSS selector: the first (failing with "no such element") or all.
  async findElement(selector) {
    const value = await this.#session("POST", "/element", { using: "css selector", value: selector });
    return value[elementKey];
  }

  async findElements(selector) {
    const values = await this.#session("POST", "/elements", { using: "css selector", value: selector });
    return values.map((value) => value[elementKey]);
  }

  async findElementIn(elementId, selector) {
    const value = await this.#session("POST", `/element/${elementId}/element`, { using: "css selector", value: selector });
    return value[elementKey];
  }

  // A real click at the element's centre, after scrolling it into view.
  elementClick(elementId) {
    return this.#session("POST", `/element/${elementId}/click`, {});
  }

  // Focuses the element and types the text; Keys values press those keys.
  elementSendKeys(elementId, text) {
    return this.#session("POST", `/element/${elementId}/value`, { text });
  }

  elementClear(elementId) {
    return this.#session("POST", `/element/${elementId}/clear`, {});
  }

  elementText(elementId) {
    return this.#session("GET", `/element/${elementId}/text`);
  }

  elementProperty(elementId, name) {
    return this.#session("GET", `/element/${elementId}/property/${name}`);
  }

  elementAttribute(elementId, name) {
    return this.#session("GET", `/element/${elementId}/attribute/${name}`);
  }

  activeElement() {
    return this.#session("GET", "/element/active").then((value) => value[elementKey]);
  }

  // Input sources as the W3C Actions form them: [{ type: "key", id, actions: [...] }, ...].
  performActions(actions) {
    return this.#session("POST", "/actions", { actions });
  }

  releaseActions() {
    return this.#session("DELETE", "/actions");
  }

  // Presses and releases each key in turn, at whatever has the focus.
  pressKeys(...keys) {
    const actions = keys.flatMap((key) => [
      { type: "keyDown", value: key },
      { type: "keyUp", value: key },
    ]);
    return this.performActions([{ type: "key", id: "keyboard", actions }]);
  }

  // A pointer click at a point of the viewport, or relative to an element's centre.
  clickAt(at = {}) {
    return this.#mouse(at, [
      { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 },
    ]);
  }

  // Moves the mouse to a point of the viewport, or relative to an element's centre.
  moveMouseTo(at = {}) {
    return this.#mouse(at, []);
  }

  #mouse({ x = 0, y = 0, elementId }, then) {
    const origin = elementId ? { [elementKey]: elementId } : "viewport";
    return this.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin }, ...then],
      },
    ]);
  }

  // PNG bytes of the current window. WebKit never paints a hidden window, so a
  // caller checks visibility first; the timeout guards the rest. Where a view paints
  // on the CPU (the main view without a GPU), WebKit answers after the next paint, which a
  // page at rest never makes: until the answer comes, the page is asked now and then to repaint its root
  // under an outline that draws nothing.
  async screenshot(timeoutMs = 10_000) {
    let answered = false;
    const shot = this.#session("GET", "/screenshot", undefined, timeoutMs).finally(() => (answered = true));
    const nudge = async () => {
      for (let width = 1; !answered; width = 3 - width) {
        await sleep(200);
        if (answered) break;
        await this.executeScript(
          "document.documentElement.style.outline = arguments[0] + 'px solid transparent'",
          [width],
        ).catch(() => {});
      }
      await this.executeScript("document.documentElement.style.removeProperty('outline')").catch(() => {});
    };
    const [base64] = await Promise.all([shot, nudge()]);
    return Buffer.from(base64, "base64");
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

  // The windows once each shows a page. A window may exist before its page starts loading:
  // the easy-mode window's page waits until the main window has shown.
  async loadedWindows(timeoutMs = 20_000) {
    let windows = [];
    const loaded = async () => {
      windows = await this.windows();
      return windows.every(({ url }) => url && url !== "about:blank");
    };
    await waitFor(loaded, () => `every window's page, still ${JSON.stringify(windows)}`, timeoutMs);
    return windows;
  }

  // Switches to the window whose URL passes the test, once one does; fails when none does in time.
  async switchToWindowWhere(test, description, timeoutMs = 20_000) {
    const found = async () => (await this.windows()).find(({ url }) => test(url));
    const { handle } = await waitFor(found, `a window ${description}`, timeoutMs);
    await this.switchToWindow(handle);
    return handle;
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
