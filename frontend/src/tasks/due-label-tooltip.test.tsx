import { act, fireEvent, screen, waitFor } from "@testing-library/react"
import { describe, expect, it } from "vitest"
import { TaskCollectionContent } from "@/tasks/task-collection-view"
import { resolveTaskCollectionPreset } from "@/tasks/task-collection-presets"
import { renderPage } from "@/test/render-page"
import { loadedCollectionContent, localSeconds, makeTask } from "@/test/task-fixtures"

const tasks = [
  makeTask(1, { title: "Read", priority: 5, dueAt: localSeconds(2026, 1, 14, 9, 0) }),
  makeTask(2, { title: "Write", priority: 4, dueAt: localSeconds(2026, 1, 15, 17, 30) }),
  makeTask(3, { title: "Rest", priority: 3 }),
]

function renderTable() {
  renderPage(
    <TaskCollectionContent config={resolveTaskCollectionPreset("myDay")} tasks={tasks} {...loadedCollectionContent} />,
  )
}

const dueLabel = (name: string) => screen.getByLabelText(name, { selector: "time" })
const tooltipTexts = () =>
  [...document.querySelectorAll("[data-slot=tooltip-content]:not([data-ending-style])")].map((popup) => popup.textContent)

describe("the due labels' one tooltip", () => {
  it("follows the mouse from label to label and closes when it leaves", async () => {
    renderTable()
    const read = dueLabel("01/14/2026 9:00 AM")
    const write = dueLabel("01/15/2026 5:30 PM")
    expect(read.getAttribute("dateTime")).toBe("2026-01-14T14:00:00.000Z")
    expect(tooltipTexts()).toStrictEqual([])

    fireEvent.pointerOver(read, { pointerType: "mouse" })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual(["01/14/2026 9:00 AM"]))
    fireEvent.pointerOut(read, { pointerType: "mouse", relatedTarget: write })
    fireEvent.pointerOver(write, { pointerType: "mouse", relatedTarget: read })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual(["01/15/2026 5:30 PM"]))
    fireEvent.pointerOut(write, { pointerType: "mouse", relatedTarget: document.body })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual([]))

    // A touch on the label opens nothing (a mouse's would show at once, in the same event);
    // the undated row has no label to hover.
    fireEvent.pointerOver(read, { pointerType: "touch" })
    expect(tooltipTexts()).toStrictEqual([])
    expect(screen.getByText("No due date").tagName).toBe("SPAN")
  })

  it("shows for the label focused from the keyboard until it loses the focus or Escape is pressed", async () => {
    renderTable()
    const read = dueLabel("01/14/2026 9:00 AM")
    act(() => read.focus())
    await waitFor(() => expect(tooltipTexts()).toStrictEqual(["01/14/2026 9:00 AM"]))
    act(() => read.blur())
    await waitFor(() => expect(tooltipTexts()).toStrictEqual([]))

    act(() => read.focus())
    await waitFor(() => expect(tooltipTexts()).toStrictEqual(["01/14/2026 9:00 AM"]))
    fireEvent.keyDown(read, { key: "Escape" })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual([]))
  })

  it("closes when the label is pressed and stays closed until the mouse comes back", async () => {
    renderTable()
    const read = dueLabel("01/14/2026 9:00 AM")
    fireEvent.pointerOver(read, { pointerType: "mouse" })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual(["01/14/2026 9:00 AM"]))
    fireEvent.pointerDown(read, { pointerType: "mouse" })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual([]))
    fireEvent.pointerOut(read, { pointerType: "mouse", relatedTarget: document.body })
    fireEvent.pointerOver(read, { pointerType: "mouse", relatedTarget: document.body })
    await waitFor(() => expect(tooltipTexts()).toStrictEqual(["01/14/2026 9:00 AM"]))
  })
})
