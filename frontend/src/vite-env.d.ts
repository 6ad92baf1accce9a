/// <reference types="vite/client" />

// The app version from the repository's VERSION file, set by vite.config.ts.
declare const __APP_VERSION__: string
