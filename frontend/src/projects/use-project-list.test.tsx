import { QueryClientProvider } from "@tanstack/react-query"
import { renderHook, waitFor } from "@testing-library/react"
import type { ReactNode } from "react"
import { describe, expect, it } from "vitest"
import type { Project } from "@/bindings"
import { useProjectList } from "@/projects/use-project-list"
import { createQueryClient } from "@/app/query-client"
import { answerCommand, invokeMock, shellState } from "@/test/fake-shell"

const garden: Project = {
  id: 3,
  name: "Garden",
  color: null,
  icon: null,
  deletedAt: null,
  createdAt: 1,
  updatedAt: 1,
  taskCount: 2,
}

function renderProjectList(enabled?: boolean) {
  const client = createQueryClient()
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  )
  const { result } = renderHook(() => useProjectList("Unable to load projects", enabled), { wrapper })
  return { client, result }
}

describe("useProjectList", () => {
  it("lists the active projects under its key", async () => {
    answerCommand("list_projects", () => Promise.resolve([garden]))
    const { client, result } = renderProjectList()
    await waitFor(() => expect(result.current.data).toEqual([garden]))
    expect(invokeMock).toHaveBeenCalledWith("list_projects", { input: { deleted: false } })
    expect(client.getQueryData(["projects", "list", "Unable to load projects"])).toEqual([garden])
  })

  it.each([
    ["the back end's message", { code: "settings", message: " settings error: failed to parse x " }, "settings error: failed to parse x"],
    ["the fallback for a blank message", { code: "database", message: "  " }, "Unable to load projects"],
    ["the fallback for a value of another kind", 42, "Unable to load projects"],
  ])("fails with %s", async (_name, rejection, message) => {
    answerCommand("list_projects", () => Promise.reject(rejection))
    const { result } = renderProjectList()
    await waitFor(() => expect(result.current.error).toBeInstanceOf(Error))
    expect(result.current.error?.message).toBe(message)
    expect(invokeMock).toHaveBeenCalledTimes(1)
  })

  it.each([
    ["its caller disables it", true, false],
    ["the page runs outside the shell", false, true],
  ])("stays idle while %s", (_name, inShell, enabled) => {
    shellState.inShell = inShell
    const { result } = renderProjectList(enabled)
    expect(result.current.fetchStatus).toBe("idle")
    expect(invokeMock).not.toHaveBeenCalled()
  })
})
