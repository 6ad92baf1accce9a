// The processes below a program: palvo's web and network processes; and busy loops that load
// the machine beside it.
import { spawn } from "node:child_process";
import { readFile, readdir } from "node:fs/promises";

// `count` busy loops, each keeping one processor busy until stop() ends them all.
export function busyLoops(count) {
  const loops = Array.from({ length: count }, () => spawn("sh", ["-c", "while :; do :; done"], { stdio: "ignore" }));
  return { stop: () => loops.forEach((loop) => loop.kill("SIGKILL")) };
}

// Every process below pid, children of any of its threads included.
export async function descendants(pid) {
  const found = [];
  const visit = async (parent) => {
    let tasks = [];
    try {
      tasks = await readdir(`/proc/${parent}/task`);
    } catch {
      return;
    }
    for (const task of tasks) {
      const text = await readFile(`/proc/${parent}/task/${task}/children`, "utf8").catch(() => "");
      for (const child of text.split(/\s+/).filter(Boolean).map(Number)) {
        found.push(child);
        await visit(child);
      }
    }
  };
  await visit(pid);
  return found;
}

// The name the kernel keeps for the process (15 characters at most), or undefined once it ended.
export async function processName(pid) {
  return (await readFile(`/proc/${pid}/comm`, "utf8").catch(() => undefined))?.trim();
}

// The web processes below pid ("WebKitWebProcess", as the kernel shortens it).
export async function webProcessesOf(pid) {
  const pids = [];
  for (const each of await descendants(pid)) if ((await processName(each))?.startsWith("WebKitWebProces")) pids.push(each);
  return pids;
}
