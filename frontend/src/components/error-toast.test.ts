import { toast } from "sonner"
import { expect, it, vi } from "vitest"
import { showErrorToast } from "@/components/error-toast"



it("shows the failure's text as one error toast and returns it", () => {
  expect(showErrorToast({ code: "validation", message: " Project name is required. " }, "Unable to create the project", { id: "create" })).toBe(
    "Project name is required.",
  )
  expect(showErrorToast("  ", "Unable to load projects")).toBe("Unable to load projects")
  expect(vi.mocked(toast.error).mock.calls).toEqual([
    ["Project name is required.", { id: "create" }],
    ["Unable to load projects", undefined],
  ])
})
