import { afterEach, describe, expect, it } from "vitest"
import { startTypeAhead, takeTypedAhead, typedAheadAfter, type TypedKey } from "@/tasks/task-editor-type-ahead"

const plain = (key: string, extra: Partial<TypedKey> = {}): TypedKey => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  isComposing: false,
  ...extra,
})

describe("typedAheadAfter", () => {
  it.each<[string, string, TypedKey, string | null]>([
    ["a letter is added", "Pa", plain("y"), "Pay"],
    ["a space is added", "Pay", plain(" "), "Pay "],
    ["a character outside the basic plane is added", "a", plain("😀"), "a😀"],
    ["Backspace takes one character off", "Pay", plain("Backspace"), "Pa"],
    ["Backspace on nothing leaves nothing", "", plain("Backspace"), ""],
    ["Backspace takes a character outside the basic plane off whole", "a😀", plain("Backspace"), "a"],
    ["Enter is taken and adds nothing", "Pay", plain("Enter"), "Pay"],
    ["a shortcut is left to the page", "Pay", plain("a", { ctrlKey: true }), null],
    ["an Alt chord is left to the page", "Pay", plain("f", { altKey: true }), null],
    ["a key of a composition in progress is left to it", "Pay", plain("n", { isComposing: true }), null],
    ["Escape is left to the page", "Pay", plain("Escape"), null],
    ["Tab is left to the page", "Pay", plain("Tab"), null],
    ["an arrow is left to the page", "Pay", plain("ArrowLeft"), null],
    ["Shift alone is left to the page", "Pay", plain("Shift"), null],
  ])("%s", (_name, text, key, after) => {
    expect(typedAheadAfter(text, key)).toBe(after)
  })
})

describe("the capture", () => {
  afterEach(() => void takeTypedAhead())

  // Keys as the page's focused control would get them, and whether they reached it.
  const type = (...keys: string[]) =>
    keys.map((key) => document.body.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true })))

  it("takes the keys in order before the page sees them and gives them once", () => {
    const seen: string[] = []
    const onKey = (event: KeyboardEvent) => seen.push(event.key)
    document.body.addEventListener("keydown", onKey)
    startTypeAhead()
    expect(type("P", "a", "x", "Backspace", "y", "Enter")).toStrictEqual([false, false, false, false, false, false])
    expect(type("Escape")).toStrictEqual([true])
    expect(seen).toStrictEqual(["Escape"])
    expect(takeTypedAhead()).toBe("Pay")
    expect(takeTypedAhead()).toBe("")
    // Once taken, keys reach the page again.
    type("b")
    expect(seen).toStrictEqual(["Escape", "b"])
    document.body.removeEventListener("keydown", onKey)
  })

  it("keeps one capture for a second press, and each press's end ends only its own", () => {
    const endFirst = startTypeAhead()
    type("a")
    const endSecond = startTypeAhead()
    type("b")
    expect(takeTypedAhead()).toBe("ab")
    const endThird = startTypeAhead()
    type("c")
    // The earlier captures are over: ending them leaves the new one running.
    endFirst()
    endSecond()
    type("d")
    expect(takeTypedAhead()).toBe("cd")
    endThird()
  })

  it("ends without a title: the keys go back to the page", () => {
    const end = startTypeAhead()
    type("a")
    end()
    expect(type("b")).toStrictEqual([true])
    expect(takeTypedAhead()).toBe("")
  })
})
