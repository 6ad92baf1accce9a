import { describe, expect, it } from "vitest"
import { createQueryClient } from "@/app/query-client"
import { projectQueries } from "@/projects/project-query-keys"
import { answerCommand, invokeMock } from "@/test/fake-shell"

describe("projectQueries.list", () => {
  it("is keyed by its fallback under the projects prefix and stays fresh for a minute", () => {
    const options = projectQueries.list("Unable to load projects.")
    expect(options.queryKey).toEqual(["projects", "list", "Unable to load projects."])
    expect(options.staleTime).toBe(60_000)
  })

  it("fetches the active projects", async () => {
    const project = { id: 4, name: "Garden", taskCount: 2 }
    answerCommand("list_projects", () => Promise.resolve([project]))
    await expect(createQueryClient().fetchQuery(projectQueries.list("fallback"))).resolves.toEqual([project])
    expect(invokeMock).toHaveBeenCalledWith("list_projects", { input: { deleted: false } })
  })

  it.each([
    ["an error record's message", { code: "storage", message: "Disk is full." }, "Disk is full."],
    ["the fallback for a blank error record", { code: "storage", message: "  " }, "Unable to load projects."],
    ["a plain rejection's text", "Command list_projects not found", "Command list_projects not found"],
  ])("fails with %s", async (_case, rejection, text) => {
    answerCommand("list_projects", () => Promise.reject(rejection))
    await expect(
      createQueryClient().fetchQuery(projectQueries.list("Unable to load projects.")),
    ).rejects.toThrow(new Error(text))
  })
})
