// How the web views render: on GL that is only a software rasteriser (as under Xvfb without a
// GPU) the main view paints and composites on the CPU, so its first page answers at once, while
// the easy-mode view keeps WebKit's default; a choice the user made in the environment is kept.
// WebKit answers the (-webkit-transform-3d) media query only where a view composites.
import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";

import { openApp, openTasksPage } from "./lib/page.mjs";
import { easyModePage, mainPage, palvoTest, startPalvo, waitFor } from "./lib/palvo.mjs";
import { webProcessesOf } from "./lib/processes.mjs";
import { childPids } from "./lib/webdriver.mjs";

const setting = "WEBKIT_DISABLE_COMPOSITING_MODE";

// The setting as palvo's web process was started with it (undefined when absent).
async function webProcessSetting(driver) {
  const [palvo] = await childPids(driver.pid);
  const [web] = await waitFor(async () => {
    const found = await webProcessesOf(palvo);
    return found.length > 0 && found;
  }, "palvo's web process");
  const environment = (await readFile(`/proc/${web}/environ`, "utf8")).split("\0");
  return environment.find((entry) => entry.startsWith(`${setting}=`))?.slice(setting.length + 1);
}

// Whether each view composites: { main, easyMode }.
async function compositing(driver) {
  const composites = async (page) => {
    await driver.switchToWindowWhere((url) => url === page, `showing ${page}`);
    return driver.executeScript("return matchMedia('(-webkit-transform-3d)').matches");
  };
  return { main: await composites(mainPage), easyMode: await composites(easyModePage) };
}

async function launchWith(sandbox, setDriver, variables) {
  Object.assign(sandbox.env, variables);
  const driver = await startPalvo(sandbox);
  setDriver(driver);
  await openApp(driver);
  await openTasksPage(driver);
  return driver;
}

const renderNodes = (await readdir("/dev/dri").catch(() => [])).filter((name) => name.startsWith("renderD"));

palvoTest(
  "a machine without a GPU has the main view composite on the CPU and the easy-mode view as WebKit does",
  { launch: false, skip: renderNodes.length > 0 && "this machine has a GPU render node" },
  async ({ sandbox, setDriver }) => {
    delete sandbox.env[setting];
    const driver = await launchWith(sandbox, setDriver, {});
    assert.deepEqual(await compositing(driver), { main: false, easyMode: true });
    assert.equal(await webProcessSetting(driver), undefined);
  },
);

palvoTest(
  "GL that Mesa is told to run in software has the main view composite on the CPU",
  { launch: false },
  async ({ sandbox, setDriver }) => {
    delete sandbox.env[setting];
    const driver = await launchWith(sandbox, setDriver, { LIBGL_ALWAYS_SOFTWARE: "1" });
    assert.deepEqual(await compositing(driver), { main: false, easyMode: true });
    assert.equal(await webProcessSetting(driver), undefined);
  },
);

palvoTest("a compositing choice the user made is kept", { launch: false }, async ({ sandbox, setDriver }) => {
  const driver = await launchWith(sandbox, setDriver, { [setting]: "0", LIBGL_ALWAYS_SOFTWARE: "1" });
  assert.deepEqual(await compositing(driver), { main: true, easyMode: true });
  assert.equal(await webProcessSetting(driver), "0");
});
