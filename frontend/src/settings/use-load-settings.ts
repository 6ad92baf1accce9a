// Loads the stored settings into the app store once when a page mounts.
// This is the hook point for the settings half of the store, which arrives with the settings
// view: until then the page keeps the language detected from the system and the light
// palette, and this hook deliberately asks the back end for nothing.
export function useLoadSettings(): void {}
