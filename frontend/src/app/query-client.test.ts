import { expect, it, vi } from "vitest"
import { createQueryClient } from "@/app/query-client"

it("neither refetches on focus nor retries, and never waits for a network", () => {
  const client = createQueryClient()
  expect(client.getDefaultOptions()).toEqual({
    queries: { refetchOnWindowFocus: false, retry: false, networkMode: "always" },
    mutations: { networkMode: "always" },
  })
  expect(createQueryClient()).not.toBe(client)
})

it("keeps a failed query failed instead of retrying it", async () => {
  const client = createQueryClient()
  const queryFn = vi.fn(() => Promise.reject(new Error("Unable to load tasks.")))
  await expect(client.fetchQuery({ queryKey: ["tasks", "list"], queryFn })).rejects.toThrow("Unable to load tasks.")
  expect(queryFn).toHaveBeenCalledTimes(1)
})
