// The colours a new project takes in turn, and the one form the colour picker accepts.
// A stored colour is any text the user or another client gave; the pages apply it only
// through the backgroundColor style property, so what is not a colour is dropped there.

export const projectColorPalette = [
  "#0ea5e9",
  "#10b981",
  "#f59e0b",
  "#8b5cf6",
  "#ef4444",
  "#ec4899",
  "#14b8a6",
  "#64748b",
] as const

export const defaultProjectColor = projectColorPalette[3]

const hexColor = /^#[0-9a-f]{6}$/i

// "#rrggbb" in lower case, or the default colour for null and every other text.
export function normalizeProjectColor(color: string | null): string {
  return color !== null && hexColor.test(color) ? color.toLowerCase() : defaultProjectColor
}
