// The application icon, drawn like /app-icon.svg, with its one celebration once the day's
// tasks are done. The phases only move forward:
//
//   idle --start--> striking --220 ms--> fading --180 ms--> celebrated
//
// "start" is a click whose default the caller's onClick did not prevent, or, with
// enablePointerDownCelebration, any pointer-down; it does something only while
// isMyDayComplete is true and the phase is idle. A celebrated icon stays celebrated for as
// long as it is mounted. With reduced motion (read once when the page starts) every duration is 0.
import { domAnimation, LazyMotion, m } from "motion/react"
import { useEffect, useId, useState, type MouseEvent, type PointerEvent, type SVGProps } from "react"
import { cn } from "@/lib/cn"
import { prefersReducedMotion } from "@/lib/reduced-motion"

export const appIconAccentColor = "#27a7a1"

export const AppIconPhase = {
  Idle: "idle",
  Striking: "striking",
  Fading: "fading",
  Celebrated: "celebrated",
} as const
export type AppIconPhase = (typeof AppIconPhase)[keyof typeof AppIconPhase]

const ink = "#20262c"
const wordStyle = { fontFamily: "'Noto Sans', sans-serif", fontWeight: 800, letterSpacing: -0.5, userSelect: "none" } as const
// Seconds of each step.
const timing = { striking: 0.22, fading: 0.18, celebrate: 0.42 }

export type AppIconProps = Omit<SVGProps<SVGSVGElement>, "ref" | "title"> & {
  isMyDayComplete?: boolean
  enablePointerDownCelebration?: boolean
  title?: string
}

export function AppIcon({
  isMyDayComplete = false,
  enablePointerDownCelebration = false,
  title = "Palvo app icon",
  className,
  onClick,
  onPointerDown,
  "aria-hidden": ariaHidden,
  "aria-label": ariaLabel,
  "aria-labelledby": ariaLabelledBy,
  role,
  ...props
}: AppIconProps) {
  const titleId = useId()
  const [phase, setPhase] = useState<AppIconPhase>(AppIconPhase.Idle)
  const [reducedMotion] = useState(prefersReducedMotion)
  const seconds = (value: number) => (reducedMotion ? 0 : value)

  useEffect(() => {
    const next =
      phase === AppIconPhase.Striking
        ? { phase: AppIconPhase.Fading, after: timing.striking }
        : phase === AppIconPhase.Fading
          ? { phase: AppIconPhase.Celebrated, after: timing.fading }
          : null
    if (!next) return
    const timer = setTimeout(() => setPhase(next.phase), reducedMotion ? 0 : next.after * 1000)
    return () => clearTimeout(timer)
  }, [phase, reducedMotion])

  const tryStart = () => {
    if (isMyDayComplete) setPhase((current) => (current === AppIconPhase.Idle ? AppIconPhase.Striking : current))
  }

  const hidden = ariaHidden === true || ariaHidden === "true"
  const drawsTitle = !hidden && ariaLabel === undefined && ariaLabelledBy === undefined
  const celebrated = phase === AppIconPhase.Celebrated
  const upperGone = phase === AppIconPhase.Fading || celebrated

  return (
    <LazyMotion features={domAnimation} strict>
      <svg
        xmlns="http://www.w3.org/2000/svg"
        viewBox="0 0 128 128"
        overflow="hidden"
        focusable="false"
        role={role ?? (hidden ? undefined : "img")}
        aria-hidden={ariaHidden}
        aria-label={ariaLabel}
        aria-labelledby={ariaLabelledBy ?? (drawsTitle ? titleId : undefined)}
        data-app-icon=""
        data-celebrated={celebrated ? "true" : undefined}
        data-celebration-phase={phase}
        className={cn("block select-none", className)}
        onClick={(event: MouseEvent<SVGSVGElement>) => {
          onClick?.(event)
          if (!event.defaultPrevented) tryStart()
        }}
        onPointerDown={(event: PointerEvent<SVGSVGElement>) => {
          onPointerDown?.(event)
          if (enablePointerDownCelebration) tryStart()
        }}
        {...props}
      >
        {drawsTitle && <title id={titleId}>{title}</title>}
        <g transform="translate(10.5 10.5) translate(64 64) scale(1.76) translate(-64 -64)">
          <rect x="33" y="35" width="55" height="50" rx="11" fill="#d7e4e7" />
          <rect x="79" y="40" width="8" height="40" rx="4" fill="#d7e4e7" />
          <rect x="28" y="31" width="55" height="50" rx="11" fill="#ffffff" />
          <rect x="28" y="31" width="16" height="50" rx="8" fill={ink} />
          <circle cx="36" cy="42.4" r="4.4" fill={appIconAccentColor} />
          <rect x="33" y="56" width="6" height="18" rx="3" fill="#ffffff" />
          <m.g initial={false} animate={{ opacity: upperGone ? 0 : 1 }} transition={{ duration: seconds(timing.fading) }}>
            <text x="64" y="55" textAnchor="middle" fontSize="21" fill={ink} style={wordStyle}>
              TO
            </text>
          </m.g>
          <m.line
            x1="50"
            y1="48"
            x2="78"
            y2="48"
            stroke={ink}
            strokeWidth="4"
            strokeLinecap="round"
            data-app-icon-to-strike=""
            initial={false}
            animate={
              phase === AppIconPhase.Idle
                ? { pathLength: 0, opacity: 0 }
                : { pathLength: 1, opacity: upperGone ? 0 : 1 }
            }
            transition={{
              pathLength: { duration: seconds(timing.striking) },
              opacity: { duration: upperGone ? seconds(timing.fading) : 0 },
            }}
          />
          <m.g
            style={{ transformBox: "fill-box", transformOrigin: "center" }}
            initial={false}
            animate={celebrated ? { x: 1, y: -12, scaleX: 1.06, scaleY: 1.18 } : { x: 0, y: 0, scaleX: 1, scaleY: 1 }}
            transition={{ duration: seconds(timing.celebrate) }}
          >
            <text x="64" y="76" textAnchor="middle" fontSize={celebrated ? 19 : 21} fill={ink} style={wordStyle}>
              DO
            </text>
          </m.g>
        </g>
      </svg>
    </LazyMotion>
  )
}
