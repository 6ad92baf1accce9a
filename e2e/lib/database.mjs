// The app's database from outside the app, as another program on the machine would touch it:
// statements run by the sqlite3 tool, and a second connection holding the write lock.
import { spawn } from "node:child_process";
import { join } from "node:path";

export const databaseFile = (sandbox) => join(sandbox.dataFolder, "palvo.sqlite3");

// Runs the statements in one sqlite3 process; resolves once it has ended well.
export function runSql(sandbox, statements) {
  return new Promise((resolve, reject) => {
    const child = spawn("sqlite3", [databaseFile(sandbox)], { stdio: ["pipe", "ignore", "inherit"] });
    child.once("exit", (code) => (code === 0 ? resolve() : reject(new Error(`sqlite3 ended with ${code}`))));
    child.stdin.end(statements);
  });
}

// A second connection holding the write lock: the page's next write waits out the busy
// timeout and fails with the database's own text. `held` resolves once the lock is taken.
export function holdWriteLock(sandbox) {
  const child = spawn("sqlite3", [databaseFile(sandbox)], { stdio: ["pipe", "pipe", "inherit"] });
  // Waits for a write of the app's own that is still running rather than failing at once.
  child.stdin.write(".timeout 20000\nBEGIN IMMEDIATE;\nSELECT 'held';\n");
  const held = new Promise((resolve) => {
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      if (seen.includes("held")) resolve();
    });
  });
  return {
    held,
    release: () =>
      new Promise((resolve) => {
        child.once("exit", resolve);
        child.stdin.end("ROLLBACK;\n.quit\n");
      }),
  };
}
