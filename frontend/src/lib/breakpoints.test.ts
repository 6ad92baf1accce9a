// The style sheet and the scripts switch between the sidebar and its sheet at one window
// width, counted in the same unit whatever the desktop's text scaling.
import { readFileSync } from "node:fs"
import { join } from "node:path"
import { describe, expect, it } from "vitest"
import { narrowWindowQuery, sidebarMinWindowWidth } from "@/lib/breakpoints"

const styleSheet = readFileSync(join(__dirname, "..", "index.css"), "utf8")
const breakpoints = Object.fromEntries(
  [...styleSheet.matchAll(/--breakpoint-([\w-]+):\s*([^;]+);/g)].map(([, name, value]) => [name, value.trim()]),
)

describe("the sidebar's breakpoint", () => {
  it("is the style sheet's md breakpoint, in pixels, and the scripts' narrow window lies below it", () => {
    expect(breakpoints.md).toBe(`${sidebarMinWindowWidth}px`)
    expect(narrowWindowQuery).toBe(`(width < ${breakpoints.md})`)
  })

  // Under text scaling a rem in a media query counts zoomed; a pixel does not.
  it("has every breakpoint of the style sheet in pixels", () => {
    expect(Object.keys(breakpoints)).toEqual(["sm", "md", "lg", "xl", "2xl"])
    for (const value of Object.values(breakpoints)) expect(value).toMatch(/^\d+px$/)
  })
})
