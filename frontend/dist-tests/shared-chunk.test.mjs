// Checks the built pages in dist/ (run after `npm run build`): the module both pages share
// keeps its fixed name, "use-app-sync-events" before its hash, and both pages load it.
import assert from "node:assert/strict"
import { existsSync, readdirSync, readFileSync } from "node:fs"
import { test } from "node:test"

const assetsDir = new URL("../dist/assets/", import.meta.url)

function scripts() {
  assert.ok(existsSync(assetsDir), "dist/assets is missing: run `npm run build` first")
  return readdirSync(assetsDir).filter((name) => name.endsWith(".js"))
}

function onlyScript(names, pattern) {
  const matching = names.filter((name) => pattern.test(name))
  assert.equal(matching.length, 1, `one script matching ${pattern} in ${names.join(", ")}`)
  return matching[0]
}

test("the shared chunk is named after its sync-events hook", () => {
  onlyScript(scripts(), /^use-app-sync-events-[\w-]+\.js$/)
})

test("both pages import the shared chunk", () => {
  const names = scripts()
  const shared = onlyScript(names, /^use-app-sync-events-[\w-]+\.js$/)
  for (const page of [/^app-[\w-]+\.js$/, /^easy-mode-view-[\w-]+\.js$/]) {
    const code = readFileSync(new URL(onlyScript(names, page), assetsDir), "utf8")
    assert.ok(code.includes(`./${shared}`), `${page} imports ./${shared}`)
  }
})
