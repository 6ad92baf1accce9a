import { describe, expect, it } from "vitest"
import { wrapCommandResult } from "@/bindings"
import { toError, toErrorMessage, toErrorMessageOrNull } from "@/lib/error-message"

const fallback = " Unable to load projects "

describe("toErrorMessage", () => {
  it.each([
    ["a text", "  database is locked \n", "database is locked"],
    ["a blank text", "   ", fallback],
    ["a command's error record", { code: "validation", message: "Task title is required." }, "Task title is required."],
    ["a record with a padded message", { code: "not_found", message: "  task 7 was not found  " }, "task 7 was not found"],
    ["a record with a blank message", { code: "database", message: "" }, fallback],
    ["a record whose message is a number", { message: 42 }, fallback],
    ["a record without a message", { code: "validation" }, fallback],
    ["an Error", new Error(" shell unavailable "), "shell unavailable"],
    ["an Error with an empty message", new Error(""), fallback],
    ["null", null, fallback],
    ["undefined", undefined, fallback],
    ["a number", 500, fallback],
    ["an array", ["message"], fallback],
  ])("gives %s its text, or the fallback unchanged", (_name, error, text) => {
    expect(toErrorMessage(error, fallback)).toBe(text)
  })
})

describe("with a command's result", () => {
  it.each([
    ["a plain rejection text", "main window not found", "main window not found"],
    ["an argument rejection of a task command", "invalid args `id` for command `get_task`: invalid type: string \"x\", expected i64", "invalid args `id` for command `get_task`: invalid type: string \"x\", expected i64"],
    ["a task error record", { code: "validation", message: "Task title is required." }, "Task title is required."],
    ["a project error record with a blank message", { code: "settings", message: " " }, fallback],
  ])("shows the error branch of %s", async (_name, rejection, text) => {
    const result = await wrapCommandResult(Promise.reject(rejection))
    expect(result.status).toBe("error")
    if (result.status === "error") expect(toErrorMessage(result.error, fallback)).toBe(text)
  })

  it("passes the page's own Error through instead of wrapping it", async () => {
    const failure = new Error("The Palvo shell is not available to run list_projects")
    await expect(wrapCommandResult(Promise.reject(failure))).rejects.toBe(failure)
  })
})

describe("the variants for task and project calls", () => {
  it("keeps the page's Error and makes one for anything else", () => {
    const own = new Error("own")
    expect(toError(own, fallback)).toBe(own)
    expect(toError({ code: "validation", message: "Project name is required." }, fallback)).toEqual(
      new Error("Project name is required."),
    )
    expect(toError("", fallback).message).toBe(fallback)
  })

  it("keeps no failure as null", () => {
    expect(toErrorMessageOrNull(null, fallback)).toBeNull()
    expect(toErrorMessageOrNull(undefined, fallback)).toBeNull()
    expect(toErrorMessageOrNull("boom", fallback)).toBe("boom")
  })
})
