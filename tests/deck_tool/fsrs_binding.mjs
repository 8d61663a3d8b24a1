// Reads a review log CSV with the FSRS optimizer's own binding, found in the node_modules folder
// named first. "count" prints how many items it makes of the file; "fit" prints the parameters
// it fits to them, and those it gives for no data at all (its defaults), as JSON.
import { createRequire } from 'node:module'
import { readFileSync } from 'node:fs'

const [modules, mode, csv] = process.argv.slice(2)
const require = createRequire(modules + '/')
const { computeParameters, convertCsvToFsrsItems } = require('@open-spaced-repetition/binding')

// The tests write their times in Japan, which keeps no summer time.
const items = convertCsvToFsrsItems(readFileSync(csv), 4, 'Asia/Tokyo', () => 9 * 60)
if (mode === 'count') {
  console.log(items.length)
} else {
  const options = { enableShortTerm: true }
  const fitted = await computeParameters(items, options)
  const defaults = await computeParameters([], options)
  console.log(JSON.stringify({ items: items.length, fitted, defaults }))
}
