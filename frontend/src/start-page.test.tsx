import { screen } from "@testing-library/react"
import { act } from "react"
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest"
import { startPage } from "@/start-page"

vi.mock("@/app", () => ({ default: () => <p>main page</p> }))
vi.mock("@/easy-mode/easy-mode-view", () => ({ default: () => <p>easy-mode page</p> }))

beforeAll(() => {
  ;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true
})

afterEach(() => {
  document.body.innerHTML = ""
  document.documentElement.removeAttribute("data-palvo-view")
})

async function start(search: string) {
  const root = document.createElement("div")
  document.body.append(root)
  await act(() => startPage(search, root))
}

describe("startPage", () => {
  it("marks the document and renders only the easy-mode page", async () => {
    await start("?view=easy-mode")
    expect(document.documentElement.getAttribute("data-palvo-view")).toBe("easy-mode")
    expect(screen.getByText("easy-mode page")).toBeTruthy()
    expect(screen.queryByText("main page")).toBeNull()
  })

  it("removes the mark and renders only the main page", async () => {
    document.documentElement.setAttribute("data-palvo-view", "easy-mode")
    await start("?view=other")
    expect(document.documentElement.hasAttribute("data-palvo-view")).toBe(false)
    expect(screen.getByText("main page")).toBeTruthy()
    expect(screen.queryByText("easy-mode page")).toBeNull()
  })
})
