// The real desktop programs on a test's own screen (lib/screen.mjs), as a user's session
// runs them: a session bus of their own whose services (xfconfd) start with the test's
// folders, so nothing reads or writes the user's configuration; xfwm4 in openbox's place;
// xfdesktop or pcmanfm drawing the desktop window. Everything ends with stop().
import { spawn } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { waitFor } from "./palvo.mjs";
import { onScreen } from "./stand_in_desktop.mjs";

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
    const before = await this.#supportingWm();
    this.#spawn("xfwm4", ["--replace", `--compositor=${compositor ? "on" : "off"}`]);
    await waitFor(async () => {
      const now = await this.#supportingWm();
      return now && now !== before && (await this.#wmName(now)) === "Xfwm4";
    }, "xfwm4 managing the screen");
  }

  async #supportingWm() {
    const text = await onScreen(this.screen, "xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"]).catch(() => "");
    return text.match(/window id # (0x[0-9a-f]+)/)?.[1];
  }

  async #wmName(id) {
    const text = await onScreen(this.screen, "xprop", ["-id", id, "_NET_WM_NAME"]).catch(() => "");
    return text.match(/= "([^"]*)"/)?.[1];
  }

  // The desktop program: "xfdesktop" or "pcmanfm"; resolves with its desktop window's id once listed.
  async startDesktop(program) {
    const [command, args] = program === "pcmanfm" ? ["pcmanfm", ["--desktop", "--profile", "palvo-e2e"]] : ["xfdesktop", []];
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
  // SIGTERM to pcmanfm; resolves once its desktop window is gone.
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
