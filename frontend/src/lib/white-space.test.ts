import { describe, expect, it } from "vitest"
import { trimWhiteSpace } from "@/lib/white-space"

describe("trimWhiteSpace", () => {
  it.each([
    ["spaces, tabs and line breaks", " \t\n Garden \r\n", "Garden"],
    ["next line, no-break and ideographic spaces", "\u0085\u00a0\u3000Garden\u2028\u202f", "Garden"],
    ["a name of next line only", "\u0085", ""],
    ["the byte order mark, which is no white space", "\ufeffGarden\ufeff", "\ufeffGarden\ufeff"],
    ["a zero width space, which is no white space", "\u200bGarden", "\u200bGarden"],
    ["white space inside", "  Big  \n garden ", "Big  \n garden"],
    ["nothing", "", ""],
  ])("trims %s", (_case, text, trimmed) => {
    expect(trimWhiteSpace(text)).toBe(trimmed)
  })
})
