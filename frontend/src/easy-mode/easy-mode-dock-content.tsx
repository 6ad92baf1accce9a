// What the page shows in its content slot: the animated layer holding the card while a fold or
// unfold runs, else the lone dock handle while the window is folded at an edge (the page root
// centres it), else the card itself.
import type { ReactNode } from "react"
import { EasyModeDockAnimationLayer } from "@/easy-mode/easy-mode-dock-animation"
import { EasyModeDockHandle } from "@/easy-mode/easy-mode-dock-handle"
import type { EasyModeDocking } from "@/easy-mode/use-easy-mode-docking"

export function EasyModeDockContent({ docking, children }: { docking: EasyModeDocking; children: ReactNode }) {
  if (docking.animation)
    return (
      <EasyModeDockAnimationLayer animation={docking.animation} onComplete={docking.completeAnimation}>
        {children}
      </EasyModeDockAnimationLayer>
    )
  if (docking.showsOnlyDockHandle && docking.dockSide)
    return <EasyModeDockHandle side={docking.dockSide} onRestore={docking.requestRestore} />
  return children
}
