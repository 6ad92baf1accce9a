// The four tables: the same keys as the English one, the same placeholders in each text, and
// the rows every language shares.
import { describe, expect, it } from "vitest"
import { en } from "@/i18n/en"
import { textResources } from "@/i18n/text-resources"

function leaves(tree: object, prefix = ""): Map<string, string> {
  const found = new Map<string, string>()
  for (const [key, value] of Object.entries(tree as Record<string, unknown>)) {
    const path = prefix === "" ? key : `${prefix}.${key}`
    if (typeof value === "string") found.set(path, value)
    else for (const [leaf, text] of leaves(value as object, path)) found.set(leaf, text)
  }
  return found
}

function placeholders(text: string): string[] {
  return [...text.matchAll(/\{\{(\w+)\}\}/g)].map((match) => match[1]).sort()
}

const english = leaves(en)

describe("the English table", () => {
  it("holds the eight namespaces in order with their number of texts", () => {
    const counts = Object.entries(en).map(([namespace, tree]) => [namespace, leaves(tree).size])
    expect(counts).toEqual([
      ["app", 6],
      ["navigation", 5],
      ["tasks", 72],
      ["myDay", 10],
      ["projects", 18],
      ["shell", 8],
      ["settings", 21],
      ["easyMode", 7],
    ])
    expect(english.size).toBe(147)
  })

  it("uses only the five placeholder names", () => {
    const names = new Set([...english.values()].flatMap(placeholders))
    expect([...names].sort()).toEqual(["columnLabel", "count", "name", "value", "weekday"])
  })
})

describe.each(Object.entries(textResources))("the %s table", (_locale, table) => {
  const texts = leaves(table)

  it("has exactly the English keys", () => {
    expect([...texts.keys()]).toEqual([...english.keys()])
  })

  it("keeps every text's placeholders", () => {
    for (const [path, text] of english) expect([path, placeholders(texts.get(path) ?? "")]).toEqual([path, placeholders(text)])
  })

  it("has no blank text", () => {
    for (const [path, text] of texts) expect([path, text.trim() === ""]).toEqual([path, false])
  })

  it("names the product and each language alike", () => {
    expect(texts.get("app.name")).toBe("Palvo")
    expect(texts.get("settings.languageOptions.en")).toBe("English")
    expect(texts.get("settings.languageOptions.zhHans")).toBe("简体中文")
    expect(texts.get("settings.languageOptions.zhHant")).toBe("繁體中文")
    expect(texts.get("settings.languageOptions.fr")).toBe("Français")
  })
})

describe("fixed vocabulary", () => {
  it.each([
    ["fr", "app.dateTime.sample", "Heure locale : {{value}}"],
    ["fr", "tasks.collection.display.dueDateLabels.lastWeekday", "{{weekday}} dernier"],
    ["fr", "shell.stats.dueToday", "À faire aujourd'hui"],
    ["fr", "easyMode.pinButton", "Épingler le mode facile au premier plan"],
    ["zh-Hans", "app.dateTime.sample", "本地时间：{{value}}"],
    ["zh-Hans", "projects.taskCount", "{{count}} 个任务"],
    ["zh-Hans", "tasks.collection.sortByLabel", "按{{columnLabel}}排序"],
    ["zh-Hant", "navigation.projects", "專案"],
    ["zh-Hant", "projects.projectColor", "{{name}} 的專案顏色"],
    ["zh-Hant", "easyMode.planMyDayButton", "規劃今日"],
  ] as const)("%s %s is %j", (locale, path, text) => {
    expect(leaves(textResources[locale]).get(path)).toBe(text)
  })
})
