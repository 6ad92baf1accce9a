import { describe, expect, it } from "vitest"
import { matchesSearch } from "@/lib/search-text"

describe("matchesSearch", () => {
  it.each<[string, string, boolean]>([
    ["Garden", "gar", true],
    ["Garden", "GAR", true],
    ["Health & Fitness", "health", true],
    ["Health & Fitness", "& fit", true],
    ["Très long nom", "tres", true],
    ["Tres long nom", "très", true],
    ["Très long nom", "TRÈS LONG", true],
    ["Ærø", "ærø", true],
    ["Garden", "", true],
    ["Garden", "den", true],
    ["Garden", "gardens", false],
    ["Taxes", "gar", false],
    ["İstanbul", "istanbul", true],
  ])("%s for %s: %s", (label, query, matches) => {
    expect(matchesSearch(label, query)).toBe(matches)
  })
})
