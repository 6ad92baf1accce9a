// Builds the pages into dist/, which the back end compiles into the executable.
import { readFileSync } from "node:fs"
import { fileURLToPath } from "node:url"
import tailwindcss from "@tailwindcss/vite"
import react from "@vitejs/plugin-react"
import { defineConfig } from "vitest/config"

// The repository's VERSION file is the one source of the version, shared with the back end.
const appVersion = readFileSync(new URL("../VERSION", import.meta.url), "utf8").trim()

export default defineConfig({
  plugins: [react(), tailwindcss()],
  resolve: {
    alias: { "@": fileURLToPath(new URL("./src", import.meta.url)) },
  },
  define: {
    __APP_VERSION__: JSON.stringify(appVersion),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // The pages load from the executable, not over a network: a big shared chunk costs no download.
    chunkSizeWarningLimit: 1024,
    rollupOptions: {
      output: {
        // The module both pages share is named after its sync-events hook.
        chunkFileNames: (chunk) =>
          chunk.moduleIds.some((id) => id.endsWith("/src/app/use-app-sync-events.ts"))
            ? "assets/use-app-sync-events-[hash].js"
            : "assets/[name]-[hash].js",
      },
    },
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}"],
    setupFiles: ["src/test/setup.ts"],
    // Date tests read local time in a zone with daylight saving (2026-03-08 has 23 hours,
    // 2026-11-01 has 25).
    env: { TZ: "America/New_York" },
    // Page tests render whole views; on a machine busy with builds they take seconds.
    testTimeout: 20_000,
  },
})
