// A screen of a test's own, for tests that change it: an Xvfb with its one RandR
// output and openbox on it, read from a configuration file of its own so that the
// test can give it margins. Mode switches go through xrandr as a display settings
// dialog would; the margins through openbox's configuration and --reconfigure.
import { execFile, spawn } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

const run = promisify(execFile);

// openbox's own configuration with the margins given.
async function openboxConfig({ top = 0, bottom = 0, left = 0, right = 0 } = {}) {
  const standard = await readFile("/etc/xdg/openbox/rc.xml", "utf8");
  const margins = `<margins><top>${top}</top><bottom>${bottom}</bottom><left>${left}</left><right>${right}</right></margins>`;
  const config = standard.replace(/<margins>[\s\S]*?<\/margins>/, margins);
  if (config === standard && !standard.includes(margins)) throw new Error("openbox's rc.xml has no margins");
  return config;
}

// Xvfb on a display number it picks itself and writes to the pipe once it listens: a number
// chosen beforehand by looking for lock files can be taken by a server another run starts
// meanwhile, and the test would then drive that server.
async function startXvfb(args) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", ...args], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  let written = "";
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].on("data", (chunk) => {
      written += chunk;
      if (written.includes("\n")) resolve(`:${written.trim()}`);
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended with ${code} before it listened`)));
    xvfb.once("error", reject);
  });
  xvfb.stdio[3].destroy();
  return { xvfb, display };
}

export class PrivateScreen {
  #folder;
  #processes = [];
  #modes = new Set();

  constructor(display, folder) {
    this.display = display;
    this.#folder = folder;
  }

  // Xvfb at the size given, openbox on it; stop() ends both.
  static async start({ width = 1280, height = 800 } = {}) {
    const folder = await mkdtemp(join(tmpdir(), "palvo-screen-"));
    // -noreset: the modes added by one xrandr call outlive it.
    const { xvfb, display } = await startXvfb(["-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp", "-noreset"]);
    const screen = new PrivateScreen(display, folder);
    screen.#processes.push(xvfb);
    await writeFile(screen.#configFile, await openboxConfig());
    const openbox = spawn("openbox", ["--sm-disable", "--config-file", screen.#configFile], {
      env: screen.env(process.env),
      stdio: "ignore",
    });
    screen.#processes.push(openbox);
    await screen.#waitForWorkArea();
    return screen;
  }

  get #configFile() {
    return join(this.#folder, "rc.xml");
  }

  // The environment with this screen as the display.
  env(base) {
    return { ...base, DISPLAY: this.display };
  }

  async #x(command, args) {
    return (await run(command, args, { env: this.env(process.env) })).stdout;
  }

  async #waitForWorkArea() {
    for (let attempt = 0; attempt < 100; ++attempt) {
      if (await this.workArea().catch(() => undefined)) return;
      await sleep(100);
    }
    throw new Error("openbox announced no work area");
  }

  // The work area openbox announces: the screen minus its margins.
  async workArea() {
    const text = await this.#x("xprop", ["-root", "_NET_WORKAREA"]);
    const [x, y, width, height] = text.split("=")[1].split(",").map((part) => Number(part.trim()));
    if (![x, y, width, height].every(Number.isFinite)) throw new Error(`no work area: ${text}`);
    return { x, y, width, height };
  }

  // Switches the one output to a mode of this size, adding the mode first.
  async switchMode(width, height) {
    const name = `${width}x${height}`;
    const current = await this.#x("xrandr", []);
    if (!new RegExp(`^\\s+${name}\\s`, "m").test(current) && !this.#modes.has(name)) {
      await this.#x("xrandr", ["--newmode", name, "60", `${width}`, `${width + 1}`, `${width + 2}`, `${width + 3}`,
        `${height}`, `${height + 1}`, `${height + 2}`, `${height + 3}`]);
      await this.#x("xrandr", ["--addmode", "screen", name]);
      this.#modes.add(name);
    }
    await this.#x("xrandr", ["--output", "screen", "--mode", name]);
  }

  // New margins for openbox, applied as a user's configuration change is.
  async setMargins(margins) {
    await writeFile(this.#configFile, await openboxConfig(margins));
    await this.#x("openbox", ["--reconfigure"]);
  }

  async stop() {
    for (const child of this.#processes.reverse()) {
      if (child.exitCode !== null || child.signalCode !== null) continue;
      const ended = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await Promise.race([ended, sleep(3_000)]);
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    }
    await rm(this.#folder, { recursive: true, force: true });
  }
}
