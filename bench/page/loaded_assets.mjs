// What a window's page loads from the executable, and its size as stored there.
// The web view keeps no resource timing for the app's scheme, so the page lists
// what it references instead: its document, every script and link (the style
// sheet, the icon and the modules the view's chunk preloads) and each font file
// whose face the page has actually loaded. The sizes are those of the built
// pages, compressed the way the build embeds them (Brotli at quality 11 with
// the smallest window that holds the file).
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

export const listLoadedAssetsScript = `
  const done = arguments[0];
  (async () => {
    await document.fonts.ready;
    const paths = new Set([location.pathname]);
    const add = (url) => {
      const parsed = new URL(url, location.href);
      if (parsed.origin === location.origin) paths.add(parsed.pathname);
    };
    for (const element of document.querySelectorAll("script[src], link[href]")) add(element.src || element.href);

    const plain = (text) => text.replace(/["'\\s]/g, "").toLowerCase();
    const loaded = new Set();
    for (const face of document.fonts)
      if (face.status === "loaded") loaded.add(plain(face.family) + "|" + plain(face.unicodeRange));
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        if (!(rule instanceof CSSFontFaceRule)) continue;
        const key = plain(rule.style.getPropertyValue("font-family")) + "|"
          + plain(rule.style.getPropertyValue("unicode-range") || "U+0-10FFFF");
        const url = /url\\(["']?([^"')]+)/.exec(rule.style.getPropertyValue("src"))?.[1];
        if (url && loaded.has(key)) add(new URL(url, sheet.href).href);
      }
    }
    return [...paths].sort();
  })().then(done, (error) => done({ error: String(error) }));`;

function windowBits(size) {
  let bits = constants.BROTLI_MIN_WINDOW_BITS;
  while (bits < constants.BROTLI_MAX_WINDOW_BITS && 2 ** bits - 16 < size) ++bits;
  return bits;
}

function storedSize(bytes) {
  return brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_LGWIN]: windowBits(bytes.length),
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }).length;
}

// The files of the built pages behind the paths: "/" and the like are the entry page.
export async function measureAssets(distFolder, paths) {
  const files = [];
  for (const path of paths) {
    const relative = path === "/" || path.endsWith("/") ? `${path}index.html` : path;
    const bytes = await readFile(join(distFolder, relative));
    files.push({ path: relative, plainBytes: bytes.length, storedBytes: storedSize(bytes) });
  }
  return {
    files,
    plainBytes: files.reduce((sum, file) => sum + file.plainBytes, 0),
    storedBytes: files.reduce((sum, file) => sum + file.storedBytes, 0),
  };
}
