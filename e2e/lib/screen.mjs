// A screen of a test's own, for tests that change it: an Xvfb with its one RandR
// output and openbox on it, read from a configuration file of its own so that the
// test can give it margins. Mode switches go through xrandr as a display settings
// dialog would; the margins through openbox's configuration and --reconfigure.
import { execFile, spawn } from "node:child_process";
import { access, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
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

async function freeDisplay() {
  for (let number = 120; number < 400; ++number) {
    const taken = await Promise.any([
      access(`/tmp/.X${number}-lock`).then(() => true),
      access(`/tmp/.X11-unix/X${number}`).then(() => true),
    ]).catch(() => false);
    if (!taken) return `:${number}`;
  }
  throw new Error("no free X display number");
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
    const display = await freeDisplay();
    const screen = new PrivateScreen(display, folder);
    // -noreset: the modes added by one xrandr call outlive it.
    const xvfb = spawn("Xvfb", [display, "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp", "-noreset"], {
      stdio: "ignore",
    });
    screen.#processes.push(xvfb);
    for (let attempt = 0; ; ++attempt) {
      if (await access(`/tmp/.X11-unix/X${display.slice(1)}`).then(() => true, () => false)) break;
      if (attempt > 100 || xvfb.exitCode !== null) throw new Error(`Xvfb on ${display} did not start`);
      await sleep(100);
    }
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
