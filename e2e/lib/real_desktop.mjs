// The real desktop programs on a test's own screen (lib/screen.mjs), as a user's session
// runs them: a session bus of their own whose services (xfconfd) start with the test's
// folders, so nothing reads or writes the user's configuration; xfwm4 or marco in openbox's
// place; xfdesktop, pcmanfm or caja drawing the desktop window; xfce4-panel or lxpanel as the
// panel. Everything ends with stop().
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { palvoTest, readText, startPalvo, waitFor } from "./palvo.mjs";
import { PrivateScreen } from "./screen.mjs";
import { onScreen } from "./stand_in_desktop.mjs";
import { xfcePanelChannel } from "./xfce_panel_channel.mjs";

// Ends the child: SIGTERM, then SIGKILL after a while.
async function end(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  await Promise.race([ended, sleep(3_000)]);
  if (child.exitCode === null && child.signalCode === null) {
    child.kill("SIGKILL");
    await ended;
  }
}

// One panel at the top with a separator in it; its size as xfce4-panel's own default
// configuration has it.
const xfcePanel = xfcePanelChannel({ size: 26, plugins: [{ type: "separator" }] });

// One panel at the bottom, the whole width, with a task bar and a system tray.
const lxpanelPanel = `Global {
  edge=bottom
  widthtype=percent
  width=100
  height=26
}

Plugin {
  type=taskbar
  expand=1
}

Plugin {
  type=tray
}
`;

export class RealSession {
  #processes = [];
  #bus;

  constructor(screen, env) {
    this.screen = screen;
    this.env = env;
  }

  // A session bus for the programs, in the sandbox's folders; its address is in env.
  static async start(screen, sandbox) {
    const home = join(sandbox.root, "home");
    await mkdir(home, { recursive: true });
    const env = screen.env({ ...sandbox.env, HOME: home });
    delete env.DBUS_SESSION_BUS_ADDRESS;
    delete env.SESSION_MANAGER;
    const session = new RealSession(screen, env);
    const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], { env, stdio: ["ignore", "pipe", "ignore"] });
    session.#bus = bus;
    let printed = "";
    bus.stdout.on("data", (chunk) => (printed += chunk));
    const address = await waitFor(() => printed.includes("\n") && printed.trim(), "the session bus address");
    session.env = { ...env, DBUS_SESSION_BUS_ADDRESS: address };
    return session;
  }

  #spawn(command, args) {
    const child = spawn(command, args, { env: this.env, stdio: ["ignore", "ignore", "ignore"] });
    this.#processes.push(child);
    return child;
  }

  // xfwm4 replaces openbox, without its compositor unless asked; ready once it announces itself.
  async startXfwm4({ compositor = false } = {}) {
    await this.#replaceManager("xfwm4", ["--replace", `--compositor=${compositor ? "on" : "off"}`], "Xfwm4");
  }

  // MATE's marco replaces openbox (it runs without a compositor on a bare X server).
  async startMarco() {
    await this.#replaceManager("marco", ["--replace"], "Metacity (Marco)");
  }

  async #replaceManager(command, args, name) {
    const before = await this.#supportingWm();
    this.#spawn(command, args);
    await waitFor(async () => {
      const now = await this.#supportingWm();
      return now && now !== before && (await this.#wmName(now)) === name;
    }, `${command} managing the screen`);
  }

  async #supportingWm() {
    const text = await onScreen(this.screen, "xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"]).catch(() => "");
    return text.match(/window id # (0x[0-9a-f]+)/)?.[1];
  }

  async #wmName(id) {
    const text = await onScreen(this.screen, "xprop", ["-id", id, "_NET_WM_NAME"]).catch(() => "");
    return text.match(/= "([^"]*)"/)?.[1];
  }

  // xfce4-panel as a strip at the top of the screen, the height its own default gives it
  // (27 px, an odd number), unscaled; resolves with the work area once the manager leaves the
  // panel out of it.
  async startXfcePanel() {
    const folder = join(this.env.XDG_CONFIG_HOME, "xfce4", "xfconf", "xfce-perchannel-xml");
    await mkdir(folder, { recursive: true });
    await writeFile(join(folder, "xfce4-panel.xml"), xfcePanel);
    const panel = this.#spawn("xfce4-panel", []);
    return waitFor(async () => {
      if (panel.exitCode !== null) throw new Error(`xfce4-panel ended with status ${panel.exitCode}`);
      const area = await this.screen.workArea();
      return area.y > 0 && area;
    }, "the work area without xfce4-panel's strip");
  }

  // lxpanel as a strip at the bottom of the screen with a task bar and a system tray, as
  // LXDE's session runs it under openbox; resolves with the work area once the manager leaves
  // the panel out of it.
  async startLxpanel() {
    const folder = join(this.env.XDG_CONFIG_HOME, "lxpanel", "default", "panels");
    await mkdir(folder, { recursive: true });
    await writeFile(join(folder, "panel"), lxpanelPanel);
    const panel = this.#spawn("lxpanel", ["--profile", "default"]);
    const full = (await this.screen.workArea()).height;
    return waitFor(async () => {
      if (panel.exitCode !== null) throw new Error(`lxpanel ended with status ${panel.exitCode}`);
      const area = await this.screen.workArea();
      return area.height < full && area;
    }, "the work area without lxpanel's strip");
  }

  // The desktop program: "xfdesktop", "pcmanfm" or "caja"; resolves with its desktop window's id once listed.
  async startDesktop(program) {
    const commands = {
      xfdesktop: ["xfdesktop", []],
      pcmanfm: ["pcmanfm", ["--desktop", "--profile", "palvo-e2e"]],
      caja: ["caja", ["-n", "--force-desktop"]],
    };
    const [command, args] = commands[program];
    const child = this.#spawn(command, args);
    this.desktopProcess = child;
    return waitFor(async () => {
      if (child.exitCode !== null) throw new Error(`${program} ended with status ${child.exitCode}`);
      return this.desktopWindow();
    }, `the desktop window of ${program}`, 30_000);
  }

  // The desktop window the manager lists, or undefined.
  async desktopWindow() {
    const list = await onScreen(this.screen, "xprop", ["-root", "_NET_CLIENT_LIST"]).catch(() => "");
    for (const id of list.split("#")[1]?.split(",").map((part) => part.trim()) ?? []) {
      const type = await onScreen(this.screen, "xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"]).catch(() => "");
      if (type.includes("_NET_WM_WINDOW_TYPE_DESKTOP")) return id;
    }
    return undefined;
  }

  // Ends the desktop program as a restart or a crash of it does: "xfdesktop --quit", or
  // SIGTERM to pcmanfm or caja; resolves once its desktop window is gone.
  async quitDesktop(program) {
    const child = this.desktopProcess;
    if (program === "xfdesktop") {
      const quit = spawn("xfdesktop", ["--quit"], { env: this.env, stdio: "ignore" });
      await new Promise((resolve) => quit.once("exit", resolve));
    } else {
      child.kill("SIGTERM");
    }
    await waitFor(() => child.exitCode !== null || child.signalCode !== null, `${program} to end`);
    await waitFor(async () => (await this.desktopWindow()) === undefined, "the desktop window gone");
  }

  async stop() {
    for (const child of this.#processes.reverse()) await end(child);
    if (this.#bus) await end(this.#bus);
  }
}

// A test with its own display (openbox, or xfwm4 or marco in its place, at the screen size
// given), the desktop program on it, what `before` starts there (a panel), and palvo under the
// driver, with `env` added to its environment only. Once the body has passed and palvo has
// ended, nothing in its output is a complaint of GTK's.
export function realDesktopTest(name, { manager, program, screenSize, before, env = {} }, body) {
  palvoTest(name, { launch: false }, async ({ sandbox, setDriver }) => {
    const screen = await PrivateScreen.start(screenSize);
    let session;
    let driver;
    try {
      session = await RealSession.start(screen, sandbox);
      if (manager === "xfwm4") await session.startXfwm4();
      if (manager === "marco") await session.startMarco();
      const desktopId = program ? await session.startDesktop(program) : undefined;
      await before?.({ sandbox, screen, session });
      sandbox.env.DISPLAY = screen.display;
      Object.assign(sandbox.env, env);
      driver = await startPalvo(sandbox);
      setDriver(driver);
      await body({ sandbox, screen, session, driver, desktopId });
    } finally {
      if (driver) {
        await driver.stop();
        setDriver(undefined);
      }
      await session?.stop();
      await screen.stop();
    }
    assert.deepEqual(await gtkComplaints(sandbox), []);
  });
}

// Lines GLib printed for palvo itself (GTK, GDK, WebKit) as criticals or warnings:
// "(palvo:12): Gdk-CRITICAL **: ..." or, without a domain, "** (palvo:12): CRITICAL **: ...".
async function gtkComplaints(sandbox) {
  const output = (await readText(sandbox.driverLog)) ?? "";
  return output.split("\n").filter((line) => /\(palvo:\d+\): (?:[\w-]+-)?(?:CRITICAL|WARNING) \*\*/.test(line));
}
