import { QueryClientProvider } from "@tanstack/react-query"
import { act, renderHook } from "@testing-library/react"
import type { ReactNode } from "react"
import { toast } from "sonner"
import { describe, expect, it, vi } from "vitest"
import { createQueryClient } from "@/app/query-client"
import type { Project } from "@/bindings"
import { useUpdateProject } from "@/projects/use-update-project"
import { answerCommand, invokeMock } from "@/test/fake-shell"
import { makeProject } from "@/test/project-fixtures"
import { deferred } from "@/test/task-fixtures"
import { waitUntil } from "@/test/wait"

const garden = makeProject(1, { name: "Garden", color: "#10b981", icon: "leaf", taskCount: 2 })
const taxes = makeProject(2, { name: "Taxes" })
const english = ["projects", "list", "Unable to load projects"]
const french = ["projects", "list", "Impossible de charger les projets"]
const input = { name: "Yard", color: "#ef4444", icon: "leaf" }

// Two cached lists (as after a change of language) and a held update_project.
function setUp() {
  const queryClient = createQueryClient()
  const englishList = [garden, taxes]
  const frenchList = [taxes, garden]
  queryClient.setQueryData(english, englishList)
  queryClient.setQueryData(french, frenchList)
  const reply = deferred<Project>()
  answerCommand("update_project", () => reply.promise)
  answerCommand("list_projects", () => new Promise(() => {}))
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  )
  const { result } = renderHook(() => useUpdateProject(), { wrapper })
  const names = (key: string[]) => queryClient.getQueryData<Project[]>(key)?.map((project) => project.name)
  return { queryClient, result, reply, englishList, frenchList, names }
}

describe("useUpdateProject", () => {
  it("patches every cached list before the reply, then puts the reply in their place", async () => {
    const { queryClient, result, reply, names } = setUp()
    let done!: Promise<Project>
    act(() => void (done = result.current.mutateAsync({ id: 1, input })))
    await waitUntil(() => expect(invokeMock).toHaveBeenCalledWith("update_project", { id: 1, input }))
    expect(names(english)).toEqual(["Yard", "Taxes"])
    expect(names(french)).toEqual(["Taxes", "Yard"])
    expect(queryClient.getQueryData<Project[]>(english)?.[0]).toEqual({ ...garden, ...input })
    const stored = { ...garden, ...input, name: "Yard (stored)", updatedAt: 1_800_000_000 }
    await act(async () => reply.resolve(stored))
    await act(() => done)
    expect(queryClient.getQueryData<Project[]>(english)).toEqual([stored, taxes])
    expect(queryClient.getQueryData<Project[]>(french)).toEqual([taxes, stored])
    expect(queryClient.getQueryState(english)?.isInvalidated).toBe(true)
  })

  it("puts every list back exactly and toasts the back end's text when refused", async () => {
    const { queryClient, result, reply, englishList, frenchList, names } = setUp()
    act(() => result.current.mutate({ id: 1, input }))
    await waitUntil(() => expect(names(english)).toEqual(["Yard", "Taxes"]))
    await act(async () => reply.reject({ code: "validation", message: " Project name is required. " }))
    await waitUntil(() => expect(result.current.isError).toBe(true))
    expect(queryClient.getQueryData(english)).toEqual(englishList)
    expect(queryClient.getQueryData(french)).toEqual(frenchList)
    expect(vi.mocked(toast.error).mock.calls.map(([text]) => text)).toEqual(["Project name is required."])
    expect(queryClient.getQueryState(french)?.isInvalidated).toBe(true)
  })
})
