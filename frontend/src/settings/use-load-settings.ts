// Loads the stored settings into the app store once when a page mounts.
// get_settings has no back-end body yet: until it has, the page keeps the language detected
// from the system and the light palette, and this hook deliberately asks for nothing.
export function useLoadSettings(): void {}
