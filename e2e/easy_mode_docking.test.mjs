// Docking and dragging the easy-mode window with the real pointer (lib/pointer.mjs), as a
// user's mouse would: drag the card by its header and it follows and snaps to the edge; turn
// away and it folds into its 72 x 8 tab; point at the tab and the card comes back. With the
// desktop's animations off the same happens without motion.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { screenPicture, visibleWindow, windowWith, workArea } from "./lib/desktop.mjs";
import { cardShown } from "./lib/easy_mode_window.mjs";
import {
  artifactsFolder,
  easyModePage,
  invokeOk,
  mainPage,
  palvoTest,
  readText,
  startPalvo,
  waitFor,
} from "./lib/palvo.mjs";
import { pointerOn } from "./lib/pointer.mjs";

const title = "Palvo Easy";

const { xdotool, drag, dragThrough: dragWindowThrough } = pointerOn();

const easyWindow = (expected, description) => windowWith(title, expected, description);

async function toPage(driver, page) {
  await driver.switchToWindowWhere((url) => url === page, `showing ${page}`);
  await waitFor(async () => (await driver.executeScript("return document.readyState")) === "complete", "the page");
}

// Drags the easy-mode window by the point `from` through `via` to `to`.
const dragThrough = (from, via, to) => dragWindowThrough(() => visibleWindow(title), from, via, to);

// Records, in the easy-mode page, whether a dock animation layer ever appeared.
const watchAnimations = (driver) =>
  driver.executeScript(`
    window.__dockAnimations = [];
    new MutationObserver(() => {
      const layer = document.querySelector("[data-easy-mode-dock-animation]");
      if (layer) window.__dockAnimations.push(layer.dataset.easyModeDockAnimation);
    }).observe(document.body, { subtree: true, childList: true });`);

// The tab as the screen shows it (WebDriver's screenshot of a window this small is empty):
// the share of its pixels of each colour.
const tabPicture = (tab) => screenPicture(join(artifactsFolder, "easy-mode-page", "tab.png"), tab);

// The share of a picture's pixels within one step of a colour in each channel.
function shareNear(colours, [red, green, blue]) {
  let share = 0;
  for (const [hex, part] of Object.entries(colours)) {
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
    if (Math.abs(r - red) <= 1 && Math.abs(g - green) <= 1 && Math.abs(b - blue) <= 1) share += part;
  }
  return share;
}

// Stuck to the top by choice, the page docks whatever the desktop attachment does.
const stickToTop = (driver) => invokeOk(driver, "set_easy_mode_visibility_mode", { visibilityMode: "stuck-to-top" });

// The card, unfolded: a window that starts docked and unattended folds at once, and pointing at
// its tab brings the card.
async function unfolded(driver) {
  await stickToTop(driver);
  const window = await easyWindow({}, "the easy-mode window");
  if (window.width !== 360) await xdotool("mousemove", window.x + window.width / 2, window.y + window.height / 2);
  const card = await easyWindow({ width: 360, height: 640 }, "the card");
  await cardShown(driver);
  return card;
}

// Turns away from the easy-mode window: the pointer leaves it and the main window takes the focus.
async function turnAway(driver, area) {
  await xdotool("mousemove", area.x + area.width - 5, area.y + area.height - 5);
  await toPage(driver, mainPage);
  await invokeOk(driver, "show_main_window");
}

palvoTest("dragging the header moves the window and snaps it; a press on the pin does not drag", async ({ driver, sandbox }) => {
  const area = await workArea();
  await toPage(driver, easyModePage);
  const start = await unfolded(driver);

  // Pressing the pin and moving away is not a drag (and, released elsewhere, not a press either).
  const pin = { x: start.x + 360 - 16 - 22, y: start.y + 44 };
  await drag(pin, { x: pin.x + 200, y: pin.y + 150 });
  // Nothing is to move the window: no outcome to await, only a while to watch it stay.
  await sleep(500);
  const afterPin = await visibleWindow(title);
  assert.deepEqual({ x: afterPin.x, y: afterPin.y }, { x: start.x, y: start.y });

  // The icon is part of the drag region: the window follows the pointer while the button is held.
  // Released 10 px below the top, it snaps to the top edge.
  const grip = { x: start.x + 44, y: start.y + 44 };
  await dragThrough(grip, { x: area.x + 500, y: area.y + 250 }, { x: area.x + 500, y: area.y + 44 + 10 });
  const docked = await easyWindow({ y: area.y, width: 360, height: 640 }, "snapped to the top");

  const settings = await waitFor(async () => {
    const file = await readText(join(sandbox.configFolder, "settings.yaml"));
    return file?.includes("clipped_edge: top") ? file : undefined;
  }, "the settlement in settings.yaml");
  assert.match(settings, new RegExp(`logical_position:\\n      x: ${docked.x - area.x}\\n      y: 0\\n`));
});

palvoTest("turning away folds the docked window into its tab until pointed at", async ({ driver }) => {
  const area = await workArea();
  await toPage(driver, easyModePage);
  const start = await unfolded(driver);
  const grip = { x: start.x + 44, y: start.y + 44 };
  await dragThrough(grip, { x: area.x + 500, y: area.y + 250 }, { x: area.x + 500, y: area.y + 44 + 10 });
  const docked = await easyWindow({ y: area.y, width: 360, height: 640 }, "snapped to the top");

  // Away: the pointer leaves and the main window has the focus; after the fold, the 72 x 8 tab.
  await watchAnimations(driver);
  await turnAway(driver, area);
  const tab = await easyWindow({ width: 72, height: 8 }, "the top tab");
  assert.equal(tab.y, area.y);
  assert.equal(tab.x, docked.x + (360 - 72) / 2);
  await toPage(driver, easyModePage);
  assert.deepEqual(await driver.executeScript("return [...new Set(window.__dockAnimations)]"), ["collapse"]);
  assert.equal(
    await driver.executeScript("return document.querySelector('[data-easy-mode-dock-handle]')?.getAttribute('aria-label')"),
    "Show Easy mode",
  );
  // The tab's #27a7a1 at its 66 % opacity: without a compositor the screen shows the
  // window's premultiplied colour, on black (rounded either way, by the painting path), once
  // the fold's last frames have been painted.
  let colours;
  await waitFor(async () => {
    colours = await tabPicture(tab);
    return shareNear(colours, [0x1a, 0x6e, 0x6a]) > 0.99;
  }, "the tab's colour at rest").catch((error) => {
    throw new Error(`${error.message}: ${JSON.stringify(colours)}`);
  });

  // Pointing at the tab brings the card back where it was.
  await xdotool("mousemove", tab.x + 36, tab.y + 4);
  await easyWindow({ x: docked.x, y: area.y, width: 360, height: 640 }, "the card again");
  await cardShown(driver);
});

palvoTest("with the desktop's animations off the window folds and unfolds without motion", { launch: false }, async ({ sandbox, setDriver }) => {
  const gtkFolder = join(sandbox.env.XDG_CONFIG_HOME, "gtk-3.0");
  await mkdir(gtkFolder, { recursive: true });
  await writeFile(join(gtkFolder, "settings.ini"), "[Settings]\ngtk-enable-animations=false\n");
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  const area = await workArea();

  await toPage(driver, easyModePage);
  assert.equal(await driver.executeScript("return matchMedia('(prefers-reduced-motion)').matches"), true);
  await unfolded(driver);
  // From the middle of the screen straight to the left: the window's top and bottom stay far
  // from their edges (on an 800 px screen a 640 px window dropped lower than 128 px would reach
  // the bottom edge, which then wins the snap).
  await invokeOk(driver, "settle_easy_mode_window", { windowPosition: { x: area.x + 400, y: area.y + 80 } });
  const start = await easyWindow({ x: area.x + 400, y: area.y + 80 }, "the card in the middle");
  const grip = { x: start.x + 44, y: start.y + 44 };
  await dragThrough(grip, { x: area.x + 250, y: grip.y }, { x: area.x + 20, y: grip.y });
  const docked = await easyWindow({ x: area.x, y: area.y + 80, width: 360, height: 640 }, "snapped to the left");

  await watchAnimations(driver);
  await turnAway(driver, area);
  const tab = await easyWindow({ x: area.x, width: 8, height: 72 }, "the left tab");
  await toPage(driver, easyModePage);
  assert.deepEqual(await driver.executeScript("return window.__dockAnimations"), []);

  await xdotool("mousemove", tab.x + 4, tab.y + 36);
  await easyWindow({ x: area.x, y: docked.y, width: 360, height: 640 }, "the card again");
  assert.deepEqual(await driver.executeScript("return window.__dockAnimations"), []);
});
