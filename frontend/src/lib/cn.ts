// Joins class names and lets a later Tailwind class win over an earlier one of the same kind,
// so a caller's className overrides the kit's defaults.
import { clsx, type ClassValue } from "clsx"
import { twMerge } from "tailwind-merge"

export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs))
}

// Base UI parts also accept a className function of their state; the kit takes plain text
// so that cn() can merge it.
export type WithClassName<P> = Omit<P, "className"> & { className?: string }
