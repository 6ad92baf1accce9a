// Matching typed search text against a label whatever the letter case and accents, the same in
// every system locale: both sides are folded (decomposed, combining marks dropped, lower-cased
// without a locale) and the label must contain the query.
const combiningMarks = /\p{M}/gu

export function foldForSearch(text: string): string {
  return text.normalize("NFD").replace(combiningMarks, "").toLowerCase().normalize("NFC")
}

export function matchesSearch(label: string, query: string): boolean {
  return foldForSearch(label).includes(foldForSearch(query))
}
