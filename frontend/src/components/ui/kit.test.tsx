// Every kit part marks itself with its data-slot and lets the caller's className win.
import { act, fireEvent, render, screen } from "@testing-library/react"
import type { ReactElement } from "react"
import { describe, expect, it, vi } from "vitest"
import { Badge } from "@/components/ui/badge"
import { Button } from "@/components/ui/button"
import { Card } from "@/components/ui/card"
import { Checkbox } from "@/components/ui/checkbox"
import {
  Combobox,
  ComboboxChip,
  ComboboxChips,
  ComboboxChipsInput,
  ComboboxContent,
  ComboboxItem,
  ComboboxList,
  ComboboxValue,
} from "@/components/ui/combobox"
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger } from "@/components/ui/context-menu"
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "@/components/ui/dropdown-menu"
import { Input } from "@/components/ui/input"
import { Separator } from "@/components/ui/separator"
import { Skeleton } from "@/components/ui/skeleton"
import { Slider } from "@/components/ui/slider"
import { Textarea } from "@/components/ui/textarea"
import { Toggle } from "@/components/ui/toggle"

describe("the kit's parts", () => {
  it.each([
    ["button", <Button className="h-20 px-1" />, "h-9"],
    ["badge", <Badge className="h-8" />, "h-5"],
    ["card", <Card className="py-1" />, "py-6"],
    ["input", <Input className="h-12" />, "h-9"],
    ["textarea", <Textarea className="min-h-40" />, "min-h-16"],
    ["separator", <Separator className="bg-ring" />, "bg-border"],
    ["skeleton", <Skeleton className="rounded-full" />, "rounded-md"],
    ["toggle", <Toggle className="h-12" />, "h-9"],
    ["checkbox", <Checkbox className="size-6" />, "size-4"],
    ["slider", <Slider className="w-40" defaultValue={[20]} />, "w-full"],
  ] as [string, ReactElement, string][])("%s merges the caller's classes last", (slot, element, replaced) => {
    const { container } = render(element)
    const part = container.querySelector(`[data-slot="${slot}"]`)!
    const callerClasses = (element.props as { className: string }).className.split(" ")
    const classes = part.getAttribute("class")!.split(" ")
    expect(classes.slice(-callerClasses.length)).toEqual(callerClasses)
    expect(classes).not.toContain(replaced)
  })

  it("gives variants their own classes", () => {
    render(<Button variant="outline" size="sm">Save</Button>)
    const button = screen.getByRole("button", { name: "Save" })
    expect(button.className).toContain("border")
    expect(button.className).toContain("h-8")
  })
})

describe("the multi-select combobox", () => {
  type Item = { id: number; name: string }
  const items: Item[] = [
    { id: 1, name: "Garden" },
    { id: 2, name: "Taxes" },
  ]

  function Picker({ onValueChange }: { onValueChange: (value: Item[]) => void }) {
    return (
      <Combobox
        multiple
        items={items}
        defaultValue={[items[1]]}
        itemToStringLabel={(item: Item) => item.name}
        onValueChange={(value) => onValueChange(value)}
      >
        <ComboboxChips>
          <ComboboxValue>
            {(chosen: Item[]) =>
              chosen.map((item) => (
                <ComboboxChip key={item.id} removeLabel={`Remove ${item.name}`}>
                  {item.name}
                </ComboboxChip>
              ))
            }
          </ComboboxValue>
          <ComboboxChipsInput aria-label="Projects" />
        </ComboboxChips>
        <ComboboxContent>
          <ComboboxList>
            {(item: Item) => (
              <ComboboxItem key={item.id} value={item}>
                {item.name}
              </ComboboxItem>
            )}
          </ComboboxList>
        </ComboboxContent>
      </Combobox>
    )
  }

  it("shows the chosen options as chips that can be removed", () => {
    const onValueChange = vi.fn()
    render(<Picker onValueChange={onValueChange} />)
    expect(document.querySelector('[data-slot="combobox-chip"]')?.textContent).toBe("Taxes")
    fireEvent.click(screen.getByRole("button", { name: "Remove Taxes" }))
    expect(onValueChange).toHaveBeenLastCalledWith([])
  })

  it("keeps the chips on Escape with the list closed and lets the key go on to the layer around", () => {
    const onValueChange = vi.fn()
    const around = vi.fn<(key: string) => void>()
    render(
      <div onKeyDown={(event) => around(event.key)}>
        <Picker onValueChange={onValueChange} />
      </div>,
    )
    const search = screen.getByRole("combobox", { name: "Projects" })
    fireEvent.keyDown(search, { key: "Escape" })
    fireEvent.keyDown(search, { key: "Escape" })
    expect(onValueChange).not.toHaveBeenCalled()
    expect(around.mock.calls).toEqual([["Escape"], ["Escape"]])
    expect(document.querySelector('[data-slot="combobox-chip"]')?.textContent).toBe("Taxes")
    fireEvent.keyDown(search, { key: "Backspace" })
    expect(onValueChange).toHaveBeenLastCalledWith([])
  })
})

describe("the menus", () => {
  it("open the same items from a button and from a right click", async () => {
    const chosen = vi.fn<(menu: string) => void>()
    render(
      <>
        <DropdownMenu>
          <DropdownMenuTrigger>Actions</DropdownMenuTrigger>
          <DropdownMenuContent>
            <DropdownMenuItem onClick={() => chosen("menu")}>Move up</DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
        <ContextMenu>
          <ContextMenuTrigger>Row</ContextMenuTrigger>
          <ContextMenuContent>
            <ContextMenuItem variant="destructive" onClick={() => chosen("context")}>
              Delete
            </ContextMenuItem>
          </ContextMenuContent>
        </ContextMenu>
      </>,
    )
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Actions" })))
    fireEvent.click(await screen.findByRole("menuitem", { name: "Move up" }))
    await act(async () => void fireEvent.contextMenu(screen.getByText("Row")))
    const remove = await screen.findByRole("menuitem", { name: "Delete" })
    expect(remove.getAttribute("data-variant")).toBe("destructive")
    fireEvent.click(remove)
    expect(chosen.mock.calls).toEqual([["menu"], ["context"]])
  })
})
