// Decodes each picture file named on the command line with zxing-cpp 3.x
// (zxing-wasm) and prints one line a file: its name, a tab, and the text of
// every QR code found (tab-separated; nothing when none is).
import { readFile } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";

const wasm = fileURLToPath(import.meta.resolve("zxing-wasm/reader/zxing_reader.wasm"));
// The module's own bytes, from the package installed here: nothing is fetched.
prepareZXingModule({
  overrides: { wasmBinary: (await readFile(wasm)).buffer },
  fireImmediately: true,
});

for (const file of process.argv.slice(2)) {
  const bytes = new Uint8Array(await readFile(file));
  const found = await readBarcodes(bytes, { formats: ["QRCode"], tryHarder: true });
  const texts = found.filter((barcode) => barcode.isValid).map((barcode) => barcode.text);
  console.log([file, ...texts].join("\t"));
}
