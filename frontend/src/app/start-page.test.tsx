import { useQueryClient } from "@tanstack/react-query"
import { act, screen } from "@testing-library/react"
import { afterEach, describe, expect, it, vi } from "vitest"
import { createQueryClient } from "@/app/query-client"
import { startPage } from "@/app/start-page"
import { forwardConsoleToLog } from "@/shell/console-forwarding"

vi.mock("@/shell/console-forwarding", () => ({ forwardConsoleToLog: vi.fn() }))
vi.mock("@/app/app", () => ({ default: () => <p>main page</p> }))
vi.mock("@/easy-mode/easy-mode-view", () => ({
  default: function EasyPage() {
    return <p>easy-mode page {useQueryClient() ? "with its cache" : ""}</p>
  },
}))

afterEach(() => {
  document.body.innerHTML = ""
  vi.mocked(forwardConsoleToLog).mockClear()
})

async function start(search: string) {
  const root = document.createElement("div")
  document.body.append(root)
  await act(() => startPage(search, root, createQueryClient()))
}

describe("startPage", () => {
  it("forwards the console, marks the document and renders only the easy-mode page", async () => {
    await start("?view=easy-mode")
    expect(forwardConsoleToLog).toHaveBeenCalledTimes(1)
    expect(document.documentElement.getAttribute("data-palvo-view")).toBe("easy-mode")
    expect(screen.getByText("easy-mode page with its cache")).toBeTruthy()
    expect(screen.queryByText("main page")).toBeNull()
  })

  it("removes the mark and renders only the main page", async () => {
    document.documentElement.setAttribute("data-palvo-view", "easy-mode")
    await start("?view=other")
    expect(document.documentElement.hasAttribute("data-palvo-view")).toBe(false)
    expect(screen.getByText("main page")).toBeTruthy()
    expect(screen.queryByText(/easy-mode page/)).toBeNull()
  })
})
