// The front end's version, taken at build time from the repository's VERSION file, which is
// also the back end's application version.
export const appVersion: string = __APP_VERSION__
