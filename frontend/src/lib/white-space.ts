// The one trim of names and titles on the pages, the same as the back end's: characters with
// the Unicode White_Space property go from both ends, every other character stays (U+FEFF and
// U+200B are not white space; U+0085 and U+3000 are).
const edgeWhiteSpace = /^\p{White_Space}+|\p{White_Space}+$/gu

export function trimWhiteSpace(text: string): string {
  return text.replace(edgeWhiteSpace, "")
}
