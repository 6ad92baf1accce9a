// Timing a user's action in the page as the user sees it: from the event itself (a capturing
// listener on the window stamps it before any handler of the page runs) to the first frame
// whose rendering holds the awaited state. The state is checked in every animation frame
// callback, which runs just before that frame is laid out and painted; both palvo's pages and
// the plain-script baseline are timed by this one probe. performance.now() ticks in whole
// milliseconds in WebKitGTK, so callers take medians over many runs.
import { setTimeout as sleep } from "node:timers/promises";

// Installs window.__frameProbe in the current page; run once per page load.
export const frameProbeScript = `
  const conditions = {
    // An element matching the selector exists.
    present: ({ selector }) => document.querySelector(selector) !== null,
    // An element matching the selector has exactly this text.
    text: ({ selector, text }) => [...document.querySelectorAll(selector)].some((element) => element.textContent === text),
    // An element matching the selector has this attribute value.
    attribute: ({ selector, name, value }) => document.querySelector(selector)?.getAttribute(name) === value,
    // The attribute of every element matching the selector, in document order, is the list.
    order: ({ selector, name, values }) => {
      const elements = document.querySelectorAll(selector);
      if (elements.length !== values.length) return false;
      for (let i = 0; i < values.length; ++i) if (elements[i].getAttribute(name) !== values[i]) return false;
      return true;
    },
    // The focused element matches the selector.
    focused: ({ selector }) => document.activeElement?.matches(selector) === true,
    // The texts of the elements matching the selector are the list.
    texts: ({ selector, values }) => {
      const texts = [...document.querySelectorAll(selector)].map((element) => element.textContent);
      return texts.length === values.length && texts.every((text, i) => text === values[i]);
    },
  };
  const holds = (list) => list.every((condition) => conditions[condition.kind](condition));
  window.__frameProbe = {
    result: null,
    // Times from the next event of the type (and key, for a keydown) to the first frame in
    // which every condition holds.
    arm(type, key, awaited, timeoutMs) {
      this.result = null;
      let stamp = null;
      const listener = (event) => {
        if (stamp !== null || (key !== null && event.key !== key)) return;
        stamp = performance.now();
        window.removeEventListener(type, listener, true);
        const deadline = stamp + timeoutMs;
        const check = () => {
          const now = performance.now();
          if (holds(awaited)) this.result = { ms: now - stamp };
          else if (now > deadline) this.result = { error: "timed out: " + JSON.stringify(awaited) };
          else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      };
      window.addEventListener(type, listener, true);
    },
  };`;

export async function installFrameProbe(driver) {
  await driver.executeScript(frameProbeScript);
}

// Arms the probe, performs the action (a WebDriver click or key press) and gives the time.
export async function timeAction(driver, { type, key = null, awaited, timeoutMs = 20_000 }, action) {
  await driver.executeScript("window.__frameProbe.arm(...arguments)", [type, key, awaited, timeoutMs]);
  await action();
  return waitForResult(driver);
}

// A click on the checkbox the selector names to the first frame that shows it flipped.
export async function timeToggle(driver, selector, timeoutMs) {
  const checkbox = await driver.findElement(selector);
  const checked = await driver.executeScript("return document.querySelector(arguments[0]).getAttribute('aria-checked')", [selector]);
  const value = checked === "true" ? "false" : "true";
  return timeAction(
    driver,
    { type: "click", awaited: [{ kind: "attribute", selector, name: "aria-checked", value }], timeoutMs },
    () => driver.elementClick(checkbox),
  );
}

// Elapsed time of a scripted scroll of the element: steps of the given sizes, one per frame
// (a step of "viewport" is the element's client height), to the frame after the last step.
export async function timeScroll(driver, selector, steps) {
  await driver.executeScript(
    `const [selector, steps] = arguments;
     const element = document.querySelector(selector);
     element.scrollTop = 0;
     window.__frameProbe.result = null;
     requestAnimationFrame(() => requestAnimationFrame(() => {
       const started = performance.now();
       let index = 0;
       const step = () => {
         if (index === steps.length) {
           window.__frameProbe.result = { ms: performance.now() - started };
           return;
         }
         const size = steps[index++];
         element.scrollTop += size === "viewport" ? element.clientHeight : size;
         requestAnimationFrame(step);
       };
       step();
     }));`,
    [selector, steps],
  );
  return waitForResult(driver);
}

// A busy page sometimes gives the driver a reply it "could not parse"; that poll is repeated.
async function waitForResult(driver) {
  for (;;) {
    const result = await driver.executeScript("return window.__frameProbe.result").catch((error) => {
      if (/Could not parse script result/.test(error.message)) return null;
      throw error;
    });
    if (result?.error) throw new Error(result.error);
    if (result) return result.ms;
    await sleep(20);
  }
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
