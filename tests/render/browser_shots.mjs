// Loads one HTML page in headless Chromium and, for every element of class
// "case" (each inside its own hidden element of class "cell"), shows it alone,
// writes a screenshot of it with data-margin pixels of the page around it and
// prints one JSON line: its id, its box, its computed font, the fonts
// Chromium really drew its text with, and how many line boxes the text took.
// Talks to Chromium over --remote-debugging-pipe, so no port is opened.
//
// usage: node browser_shots.mjs CHROMIUM PAGE.html OUT_DIR
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [chromium, page, outDir] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), "truth-chromium-"));
const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
  "--force-device-scale-factor=1", `--user-data-dir=${profile}`];
// Chromium refuses to run as root inside its sandbox.
if (process.getuid() === 0) flags.push("--no-sandbox");
const browser = spawn(chromium, [...flags, "about:blank"], { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let nextId = 1;
const waiting = new Map();
const eventWaiters = [];
let pending = Buffer.alloc(0);
fromBrowser.on("data", (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1)) {
    const message = JSON.parse(pending.subarray(0, end).toString("utf8"));
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
    } else if (message.method) {
      for (const waiter of eventWaiters.filter((w) => w.method === message.method && w.session === message.sessionId)) {
        eventWaiters.splice(eventWaiters.indexOf(waiter), 1);
        waiter.resolve(message.params);
      }
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}
function once(method, session) {
  return new Promise((resolve) => eventWaiters.push({ method, session, resolve }));
}

try {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const call = (method, params) => send(method, params, sessionId);
  await call("Page.enable");
  await call("DOM.enable");
  await call("CSS.enable");
  await call("Emulation.setDeviceMetricsOverride", { width: 2000, height: 2000, deviceScaleFactor: 1, mobile: false });
  const loaded = once("Page.loadEventFired", sessionId);
  await call("Page.navigate", { url: pathToFileURL(page).href });
  await loaded;
  // Every font face is loaded and laid out before anything is measured.
  await call("Runtime.evaluate", { expression: "document.fonts.ready.then(() => 1)", awaitPromise: true });
  const { root } = await call("DOM.getDocument", { depth: -1, pierce: true });
  const elements = new Map();
  const walk = (node) => {
    const at = node.attributes ? node.attributes.indexOf("id") : -1;
    if (at >= 0 && at % 2 === 0) elements.set(node.attributes[at + 1], node);
    for (const child of [...(node.children || []), ...(node.shadowRoots || [])]) walk(child);
  };
  walk(root);
  // A textarea's text is drawn by the element inside its shadow tree.
  const drawing = (node) => (node.shadowRoots && node.shadowRoots[0].children ? node.shadowRoots[0].children[0] : node);
  const { result } = await call("Runtime.evaluate", {
    returnByValue: true, expression: "[...document.querySelectorAll('.case')].map((element) => element.id)",
  });
  // One case shown at a time, at the page's top left, so that every
  // screenshot is of the viewport and nothing scrolls.
  for (const id of result.value) {
    const measured = await call("Runtime.evaluate", {
      returnByValue: true,
      expression: `(() => {
        for (const shown of document.querySelectorAll('.cell.shown')) shown.classList.remove('shown');
        const element = document.getElementById(${JSON.stringify(id)});
        element.parentElement.classList.add('shown');
        if (element.tagName === 'TEXTAREA') {
          // Sized to fit its text, as one makes a box to paste into.
          element.style.width = element.style.height = '0px';
          element.style.width = element.scrollWidth + element.offsetWidth - element.clientWidth + 'px';
          element.style.height = element.scrollHeight + element.offsetHeight - element.clientHeight + 'px';
        }
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        let lines = null;
        if (element.tagName !== 'TEXTAREA') {
          const range = document.createRange();
          range.selectNodeContents(element);
          lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
        }
        return { id: element.id, x: box.left, y: box.top, width: box.width, height: box.height,
          margin: Number(element.dataset.margin), fontFamily: style.fontFamily, fontSize: style.fontSize,
          lineHeight: style.lineHeight, lines,
          overflow: element.scrollWidth > element.clientWidth || element.scrollHeight > element.clientHeight };
      })()`,
    });
    const found = measured.result.value;
    const { fonts } = await call("CSS.getPlatformFontsForNode", { nodeId: drawing(elements.get(id)).nodeId });
    const left = Math.max(0, Math.floor(found.x - found.margin));
    const top = Math.max(0, Math.floor(found.y - found.margin));
    const shot = await call("Page.captureScreenshot", {
      format: "png",
      clip: { x: left, y: top, width: Math.ceil(found.x + found.width + found.margin) - left,
        height: Math.ceil(found.y + found.height + found.margin) - top, scale: 1 },
    });
    const file = join(outDir, `${id}.png`);
    writeFileSync(file, Buffer.from(shot.data, "base64"));
    console.log(JSON.stringify({ ...found, file, fonts: fonts.map((f) => [f.familyName, f.glyphCount]) }));
  }
  const closed = new Promise((resolve) => browser.once("exit", resolve));
  await send("Browser.close").catch(() => {});
  await closed;
} finally {
  if (browser.exitCode === null) browser.kill();
  rmSync(profile, { recursive: true, force: true });
}
