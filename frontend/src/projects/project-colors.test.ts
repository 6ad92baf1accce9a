import { describe, expect, it } from "vitest"
import { normalizeProjectColor, projectColorPalette } from "@/projects/project-colors"

describe("normalizeProjectColor", () => {
  it.each([
    [null, "#8b5cf6"],
    ["#ABCDEF", "#abcdef"],
    ["#0ea5e9", "#0ea5e9"],
    ["#abc", "#8b5cf6"],
    ["red", "#8b5cf6"],
    [" #abcdef", "#8b5cf6"],
    ["#abcdef0", "#8b5cf6"],
    ["#abcdeg", "#8b5cf6"],
    ["url(#abcdef)", "#8b5cf6"],
  ])("gives the picker %j as %j", (stored, shown) => {
    expect(normalizeProjectColor(stored)).toBe(shown)
  })

  it("has eight palette colours, each already in the picker's form", () => {
    expect(projectColorPalette).toHaveLength(8)
    for (const color of projectColorPalette) expect(normalizeProjectColor(color)).toBe(color)
  })
})
