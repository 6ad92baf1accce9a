// The memory of a process tree as the kernel accounts it: PSS and RSS from each
// process's smaps_rollup, over a program and every process below it.
import { readFile } from "node:fs/promises";

import { descendants } from "../../e2e/lib/processes.mjs";

// PSS and RSS in KiB summed over pid and its descendants, with each one's name and
// PSS in MiB ("WebKitWebProces 61.2": the kernel keeps 15 characters of a name).
export async function treeMemory(pid) {
  const pids = [pid, ...(await descendants(pid))];
  const total = { pssKiB: 0, rssKiB: 0, processes: [], names: [] };
  for (const each of pids) {
    let rollup;
    try {
      rollup = await readFile(`/proc/${each}/smaps_rollup`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"))?.[1] ?? 0);
    total.pssKiB += field("Pss");
    total.rssKiB += field("Rss");
    const name = (await readFile(`/proc/${each}/comm`, "utf8")).trim();
    total.names.push(name);
    total.processes.push(`${name} ${(field("Pss") / 1024).toFixed(1)}`);
  }
  return total;
}

// PSS in KiB of the one process (0 once it ended).
export async function processPssKiB(pid) {
  const rollup = await readFile(`/proc/${pid}/smaps_rollup`, "utf8").catch(() => "");
  return Number(rollup.match(/^Pss:\s+(\d+) kB/m)?.[1] ?? 0);
}

// How many of the tree's processes are web processes.
export function webProcessCount(memory) {
  return memory.names.filter((name) => name.startsWith("WebKitWebProces")).length;
}
