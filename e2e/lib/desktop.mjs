// The desktop around palvo as a user meets it: palvo started as a plain process,
// its top-level windows as the window manager lists them (wmctrl, xdotool), and
// its tray menu as a tray host drives it (the dbusmenu interface on the session
// bus that e2e/run.sh starts).
import { execFile, spawn } from "node:child_process";
import { mkdir, readdir, readFile } from "node:fs/promises";
import { dirname } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { palvoBinary, waitFor } from "./palvo.mjs";

const run = promisify(execFile);

export const trayMenuPath = "/StatusNotifierItem/main/Menu";

// palvo as a background process with the sandbox's environment; `exited` settles
// with { code, signal } when it ends. With `ownBus`, palvo gets a session bus of
// its own, on which no tray host watches.
export function launchPalvo(sandbox, { args = [], ownBus = false } = {}) {
  const [command, commandArgs] = ownBus
    ? ["dbus-run-session", ["--", palvoBinary(), ...args]]
    : [palvoBinary(), args];
  const child = spawn(command, commandArgs, { env: sandbox.env, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stdout.on("data", (chunk) => (output += chunk));
  child.stderr.on("data", (chunk) => (output += chunk));
  const exited = new Promise((resolve, reject) => {
    child.on("error", reject);
    child.on("exit", (code, signal) => resolve({ code, signal }));
  });
  return {
    pid: child.pid,
    exited,
    output: () => output,
    running: () => child.exitCode === null && child.signalCode === null,
    signal: (name) => child.kill(name),
    // Ends it if it still runs (a test that failed half-way), and the web
    // processes it started, which may outlive it for a moment.
    async kill() {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
      await exited.catch(() => {});
      await endProcessesOf(sandbox);
    },
  };
}

// The processes that run with this sandbox's runtime folder: palvo and the web
// processes it started.
async function processesOf(sandbox) {
  const marker = `XDG_RUNTIME_DIR=${sandbox.env.XDG_RUNTIME_DIR}\0`;
  const pids = [];
  for (const entry of await readdir("/proc")) {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
    const environment = await readFile(`/proc/${entry}/environ`, "utf8").catch(() => "");
    if (environment.includes(marker)) pids.push(Number(entry));
  }
  return pids;
}

// Ends them and waits until they are gone, so the sandbox can be removed.
async function endProcessesOf(sandbox) {
  for (let attempt = 0; attempt < 50; ++attempt) {
    const pids = await processesOf(sandbox);
    if (pids.length === 0) return;
    for (const pid of pids) {
      try {
        process.kill(pid, "SIGKILL");
      } catch {}
    }
    await sleep(100);
  }
}

// Settles with the value of `promise`, or fails after the time with the description.
export async function within(promise, timeoutMs, description) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out waiting for ${description}`)), timeoutMs);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

async function gdbus(...args) {
  const { stdout } = await run("gdbus", ["call", "--session", ...args]);
  return stdout.trim();
}

// The unique bus name of the process, once it is on the session bus.
async function busNameOf(pid) {
  const names = await gdbus(
    "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
    "--method", "org.freedesktop.DBus.ListNames",
  );
  for (const [, name] of names.matchAll(/'(:[0-9.]+)'/g)) {
    const answer = await gdbus(
      "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
      "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", name,
    ).catch(() => "");
    if (answer.match(/uint32 (\d+)/)?.[1] === String(pid)) return name;
  }
  return undefined;
}

// The tray menu of a running palvo, as a tray host sees it.
export class TrayMenu {
  #name;

  constructor(name) {
    this.#name = name;
  }

  // Waits until palvo has exported its tray menu.
  static async of(palvo, timeoutMs = 30_000) {
    return waitFor(async () => {
      if (!palvo.running()) {
        throw new Error(`palvo ended before its tray menu showed (output: ${palvo.output()})`);
      }
      const name = await busNameOf(palvo.pid);
      if (!name) return undefined;
      const menu = new TrayMenu(name);
      return (await menu.entries().catch(() => null)) ? menu : undefined;
    }, `the tray menu of palvo ${palvo.pid} on the session bus`, timeoutMs);
  }

  // The top-level entries in order: { id, label } or { id, separator: true }.
  async entries() {
    const layout = await gdbus(
      "--dest", this.#name, "--object-path", trayMenuPath,
      "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]",
    );
    const entries = [];
    for (const [, id, properties] of layout.matchAll(/<\((\d+), \{([^}]*)\}, @av \[\]\)>/g)) {
      const label = properties.match(/'label': <'([^']*)'>/)?.[1];
      const separator = /'type': <'separator'>/.test(properties);
      entries.push(separator ? { id: Number(id), separator } : { id: Number(id), label });
    }
    return entries;
  }

  // Chooses the entry with this text, as a click in the tray host's menu does.
  async click(label) {
    const entry = (await this.entries()).find((candidate) => candidate.label === label);
    if (!entry) throw new Error(`no tray menu entry "${label}"`);
    await gdbus(
      "--dest", this.#name, "--object-path", trayMenuPath,
      "--method", "com.canonical.dbusmenu.Event", "--", String(entry.id), "clicked", "<0>", "0",
    );
  }
}

// The visible top-level window whose title is exactly this, with its client
// geometry ({ x, y, width, height } in screen pixels), or undefined.
export async function visibleWindow(title) {
  const found = await run("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`]).catch(() => null);
  const ids = found?.stdout.trim().split("\n").filter(Boolean) ?? [];
  let id;
  for (const candidate of ids) {
    if (!(await isEmbeddedIcon(candidate))) {
      id = candidate;
      break;
    }
  }
  if (!id) return undefined;
  const { stdout } = await run("xdotool", ["getwindowgeometry", "--shell", id]);
  const value = (key) => Number(stdout.match(new RegExp(`^${key}=(-?\\d+)$`, "m"))[1]);
  return { id, x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
}

// An XEmbed tray shows the tray icon in a window of the program's own title; it is no window
// of ours.
async function isEmbeddedIcon(id) {
  const { stdout } = await run("xprop", ["-id", id, "_XEMBED_INFO"]).catch(() => ({ stdout: "" }));
  return /^_XEMBED_INFO\(/m.test(stdout);
}

// Asks the window manager to close the window with exactly this title, as its close button does.
export async function closeWindow(title) {
  await run("wmctrl", ["-F", "-c", title]);
}

// Asks the window manager to move and resize the window with exactly this title
// (frame's top-left corner, client size), as a user dragging it does.
export async function moveAndResizeWindow(title, { x, y, width, height }) {
  await run("wmctrl", ["-F", "-r", title, "-e", `0,${x},${y},${width},${height}`]);
}

// Pictures of the window with exactly this title taken one after the other, as fast as
// the X server gives them, from the moment it maps until one shows light pixels (the page
// has painted its text, or a light frame shows) or `timeoutMs` has passed: for each, the
// share of its pixels that are light (luma above 0.6). A blank light frame is 1.
export async function lightShareFromMap(title, { timeoutMs = 30_000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let id;
  while (!id) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for the window "${title}" to map`);
    const found = await run("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`]).catch(() => null);
    id = found?.stdout.trim().split("\n")[0];
  }
  const shares = [];
  while (Date.now() < deadline && !(shares.at(-1) > 0)) {
    const taken = await run("xwd", ["-silent", "-id", id], { encoding: "buffer", maxBuffer: 64 << 20 }).catch(() => null);
    if (taken) shares.push(lightShare(taken.stdout));
  }
  return shares;
}

// The share of light pixels in an X window dump (TrueColor, 24 or 32 bits a pixel).
function lightShare(dump) {
  const field = (index) => dump.readUInt32BE(index * 4);
  const [headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine] =
    [field(0), field(4), field(5), field(7), field(11), field(12)];
  const masks = [field(14), field(15), field(16)];
  const colours = field(19);
  const start = headerSize + colours * 12;
  const bytes = bitsPerPixel / 8;
  const channel = (pixel, mask) => {
    const low = 31 - Math.clz32(mask & -mask);
    return ((pixel & mask) >>> low) / (mask >>> low);
  };
  let light = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = start + y * bytesPerLine + x * bytes;
      let pixel = 0;
      for (let b = 0; b < bytes; ++b) {
        const byte = dump[at + b];
        pixel = byteOrder === 0 ? pixel + byte * 2 ** (8 * b) : pixel * 256 + byte;
      }
      const [r, g, b] = masks.map((mask) => channel(pixel, mask));
      if (0.2126 * r + 0.7152 * g + 0.0722 * b > 0.6) ++light;
    }
  }
  return light / (width * height);
}

// A picture of an area of the screen ({ x, y, width, height }) as the X server shows it,
// written to `file` as PNG, with the share of its pixels of each colour ("#rrggbb"). For a
// window too small for WebDriver's screenshot, such as the easy-mode window's tab.
export async function screenPicture(file, { x, y, width, height }) {
  const area = ["-window", "root", "-crop", `${width}x${height}+${x}+${y}`, "+repage"];
  await mkdir(dirname(file), { recursive: true });
  await run("import", [...area, file]);
  const { stdout } = await run("import", [...area, "-depth", "8", "txt:-"]);
  const shares = {};
  for (const [, colour] of stdout.matchAll(/^\d+,\d+: \([^)]*\)\s+#([0-9A-F]{6})/gm)) {
    const key = `#${colour.toLowerCase()}`;
    shares[key] = (shares[key] ?? 0) + 1 / (width * height);
  }
  return shares;
}

// The work area the window manager announces (the screen minus its margins and panels).
export async function workArea() {
  const { stdout } = await run("xprop", ["-root", "_NET_WORKAREA"]);
  const [x, y, width, height] = stdout.split("=")[1].split(",").map((part) => Number(part.trim()));
  return { x, y, width, height };
}

// Waits for the visible window with exactly this title to have the expected geometry fields.
export async function windowWith(title, expected, description) {
  return waitFor(async () => {
    const window = await visibleWindow(title);
    if (!window) return undefined;
    return Object.entries(expected).every(([key, value]) => window[key] === value) ? window : undefined;
  }, `${description}: ${JSON.stringify(expected)}`);
}
