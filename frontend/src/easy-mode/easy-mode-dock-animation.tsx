// The card folding into its dock handle or unfolding from it: the layer fills the page, clips,
// and scales from its top-left corner; the card's content fades while a layer of the dock colour
// covers it. Each layer animates from its description's start to its end.
import { motion, type Transition } from "motion/react"
import type { ReactNode } from "react"
import { dockAnimationSeconds, dockColor, type EasyModeDockAnimation } from "@/easy-mode/easy-mode-docking"

const transition: Transition = { duration: dockAnimationSeconds, ease: "easeOut" }

type EasyModeDockAnimationProps = {
  animation: EasyModeDockAnimation
  onComplete: (animation: EasyModeDockAnimation) => void
  children: ReactNode
}

export function EasyModeDockAnimationLayer({ animation, onComplete, children }: EasyModeDockAnimationProps) {
  const { card, contentOpacity, overlayOpacity } = animation
  return (
    <motion.div
      key={animation.counter}
      data-easy-mode-dock-animation={animation.kind}
      className="absolute inset-0 overflow-hidden"
      style={{ originX: 0, originY: 0 }}
      initial={card.from}
      animate={card.to}
      transition={transition}
      onAnimationComplete={() => onComplete(animation)}
    >
      <motion.div
        className="size-full"
        initial={{ opacity: contentOpacity.from }}
        animate={{ opacity: contentOpacity.to }}
        transition={transition}
      >
        {children}
      </motion.div>
      <motion.div
        className="pointer-events-none absolute inset-0"
        style={{ backgroundColor: dockColor }}
        initial={{ opacity: overlayOpacity.from }}
        animate={{ opacity: overlayOpacity.to }}
        transition={transition}
      />
    </motion.div>
  )
}
