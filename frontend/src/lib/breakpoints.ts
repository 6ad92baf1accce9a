// The window width, in CSS pixels, from which the main page shows its sidebar beside the
// content; below it the sidebar is a sheet. The style sheet's `md` breakpoint is this width.
export const sidebarMinWindowWidth = 768

// Matches a window narrower than the sidebar needs.
export const narrowWindowQuery = `(width < ${sidebarMinWindowWidth}px)`
