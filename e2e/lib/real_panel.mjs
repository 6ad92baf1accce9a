// The real panels with a tray, from Debian, on a test's own screen and session bus
// (lib/real_desktop.mjs): mate-panel (its notification area takes StatusNotifier items and
// XEmbed icons), xfce4-panel with its system tray (both kinds), lxqt-panel with its
// StatusNotifier area, and lxpanel with its system tray (XEmbed only: no watcher runs).
// Each reads a configuration written into the given folders that puts its tray at the
// screen's right, as their own layouts do; startPanel resolves once the panel's tray is
// ready and hands back stop().
import { execFile, spawn } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { promisify } from "node:util";

import { waitFor } from "./palvo.mjs";
import { xfcePanelChannel } from "./xfce_panel_channel.mjs";

// A stretching separator pushes the system tray to the screen's right.
const xfcePanel = xfcePanelChannel({
  size: 28,
  plugins: [
    {
      type: "separator",
      properties: `      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
`,
    },
    { type: "systray" },
  ],
});

const lxqtPanel = `[General]
panels=panel1

[panel1]
position=Top
panelSize=28
alignment=1
width=30
width-percent=true
plugins=statusnotifier

[statusnotifier]
type=statusnotifier
`;

const lxpanelPanel = "Global {\n  edge=bottom\n  align=right\n  widthtype=percent\n  width=30\n  height=26\n}\n\nPlugin {\n  type=tray\n}\n";

async function writeConfig(env, path, text) {
  const file = join(env.XDG_CONFIG_HOME, ...path);
  await mkdir(join(file, ".."), { recursive: true });
  await writeFile(file, text);
}

// Whether the name has an owner on the session bus of `env`.
async function busHasName(env, name) {
  const { stdout } = await promisify(execFile)("gdbus", ["call", "--session", "--dest", "org.freedesktop.DBus",
    "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name], { env });
  return stdout.includes("true");
}

// Whether a client owns the XEmbed system tray selection of the display of `env`.
export async function systemTrayOwned(env) {
  const query = `import ctypes
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
display = x.XOpenDisplay(None)
print(x.XGetSelectionOwner(display, x.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0)))`;
  const { stdout } = await promisify(execFile)("/usr/bin/python3", ["-c", query], { env });
  return Number(stdout.trim()) !== 0;
}

const panels = {
  "mate-panel": {
    command: ["mate-panel", []],
    ready: async (env) => (await busHasName(env, "org.kde.StatusNotifierWatcher")) && systemTrayOwned(env),
  },
  "xfce4-panel": {
    config: (env) => writeConfig(env, ["xfce4", "xfconf", "xfce-perchannel-xml", "xfce4-panel.xml"], xfcePanel),
    command: ["xfce4-panel", []],
    ready: async (env) => (await busHasName(env, "org.kde.StatusNotifierWatcher")) && systemTrayOwned(env),
  },
  "lxqt-panel": {
    config: (env) => writeConfig(env, ["lxqt", "panel.conf"], lxqtPanel),
    command: ["lxqt-panel", []],
    ready: (env) => busHasName(env, "org.kde.StatusNotifierWatcher"),
  },
  lxpanel: {
    config: (env) => writeConfig(env, ["lxpanel", "default", "panels", "panel"], lxpanelPanel),
    command: ["lxpanel", ["--profile", "default"]],
    ready: (env) => systemTrayOwned(env),
  },
};

export const panelNames = Object.keys(panels);

// Starts the panel with this environment (its display, session bus and folders); resolves
// with stop() once its tray is ready.
export async function startPanel(env, name) {
  const panel = panels[name];
  await panel.config?.(env);
  const [command, args] = panel.command;
  const child = spawn(command, args, { env, stdio: "ignore" });
  const ended = new Promise((resolve) => child.once("exit", resolve));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
    await Promise.race([ended, sleep(3_000)]);
    if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
  };
  try {
    await waitFor(async () => {
      if (child.exitCode !== null) throw new Error(`${name} ended with status ${child.exitCode}`);
      return panel.ready(env);
    }, `${name}'s tray to be ready`, 60_000);
  } catch (error) {
    await stop();
    throw error;
  }
  return stop;
}
