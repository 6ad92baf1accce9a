import { describe, expect, it } from "vitest"
import { chooseView } from "@/app/view-choice"

describe("chooseView", () => {
  it.each([
    ["?view=easy-mode", "easy-mode"],
    ["view=easy-mode", "easy-mode"],
    ["?view=easy-mode&view=main", "easy-mode"],
    ["?view=main&view=easy-mode", "main"],
    ["", "main"],
    ["?view=", "main"],
    ["?view=Easy-Mode", "main"],
    ["?view=%20easy-mode", "main"],
    ["?other=easy-mode", "main"],
  ] as const)("%j gives the %s page", (search, view) => {
    expect(chooseView(search)).toBe(view)
  })
})
