// The game's page (dist/web) played in Debian's headless Chromium, driven
// over its DevTools pipe: a Linux demo replayed to its final state and that
// replay's F12 picture against the Linux build's, the other Linux demos
// verified, the first frame, a residence placed with real key events and
// saved into IndexedDB, the sound started by a key, the menu's Exportar and
// Importar jogo, and the city continued after the browser is killed and
// started again.
//   node page_test.mjs --page DIR --linux-shot PNG [--keep DIR] [--plant NAME]
// Prints PASS, FAIL or SKIP (with the reason) for each case; exits 1 when one
// failed. --keep DIR keeps the page's F12 picture and where it differs;
// --plant puts one fault (PLANTS below) into the page, to see its case fail.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const SHOT_DEMO = 'screenshot.demo';
const VERIFIED_DEMOS = ['new_city.demo', 'large_city.demo'];
// The page's F12 picture of screenshot.demo's frame against the Linux
// build's: a pixel differs when a channel is off by more than LEVELS; at
// most PIXELS may differ. Measured: the grass, a noise texture sampled at
// its nearest texel, takes a neighbouring texel in about 20,000 pixels, by
// up to 32 levels (477 pixels beyond 32); beyond 48 levels, 46 pixels
// differ (along the horizon and the site's wire frame), where the frame
// drawn one pixel to the side differs in 5,293.
const LEVELS = 48;
const PIXELS = 200;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const PAGE = option('--page');
const LINUX_SHOT = option('--linux-shot');
const PLANT = option('--plant', '');
const KEEP = option('--keep');
const WORK = fs.mkdtempSync(path.join(os.tmpdir(), 'vilarota-page-'));
const PROFILE = path.join(WORK, 'profile');
const DOWNLOADS = path.join(WORK, 'downloads');

const say = (line) => console.log(`page-test: ${line}`);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Polls `probe` until it gives something truthy, or fails naming `what`
// (a function when the failure says what the probe saw last).
async function waitFor(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await probe();
    if (got) return got;
    if (Date.now() > end) throw new Error(`no ${typeof what === 'function' ? what() : what} within ${seconds} s`);
    await sleep(100);
  }
}

// ------------------------------------------------------------ the server

const MIME = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json', '.css': 'text/css',
};

// A page of the test's own: the site without its game.
const BLANK = '/vilarota-test-blank.html';

// What the page gets from the folder; a planted fault may change a file on the way.
function serve(folder, change = (name, bytes) => bytes) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    if (name === BLANK) {
      response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>-</title>');
      return;
    }
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' });
    response.end(change(name, fs.readFileSync(file)));
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready(server)));
}

// ------------------------------------------------------------ the browser

// Whatever way this script ends, no Chromium it started outlives it.
const liveBrowsers = new Set();
process.on('exit', () => {
  for (const browser of liveBrowsers) try { process.kill(-browser.child.pid, 'SIGKILL'); } catch { /* gone */ }
  fs.rmSync(WORK, { recursive: true, force: true });
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => process.exit(1));

// Chromium with its DevTools protocol on fds 3 (commands in) and 4 (replies
// and events out), each message JSON ended by a NUL byte.
function startBrowser() {
  const flags = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${PROFILE}`, '--no-first-run',
    '--no-default-browser-check', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--window-size=800,600',
    '--mute-audio'];
  // The browser loads only the game's own page from 127.0.0.1. Its sandbox
  // refuses to run as root, and as another user it needs the system's user
  // namespaces, which a container may not give: without it the stage runs
  // wherever the test command does.
  flags.push('--no-sandbox');
  const child = spawn('chromium', [...flags, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
  const browser = { child, next: 1, pending: new Map(), listeners: [], stderr: '' };
  liveBrowsers.add(browser);
  child.stderr.on('data', (chunk) => { browser.stderr = (browser.stderr + chunk).slice(-2000); });
  let buffered = Buffer.alloc(0);
  child.stdio[4].on('data', (chunk) => {
    buffered = Buffer.concat([buffered, chunk]);
    for (let end; (end = buffered.indexOf(0)) >= 0; buffered = buffered.subarray(end + 1)) {
      const message = JSON.parse(buffered.subarray(0, end).toString());
      const waiting = browser.pending.get(message.id);
      if (waiting) {
        browser.pending.delete(message.id);
        if (message.error) waiting.fail(new Error(`${waiting.method}: ${message.error.message}`));
        else waiting.done(message.result);
      } else if (message.method) {
        for (const listener of browser.listeners) listener(message);
      }
    }
  });
  const ended = (why) => {
    liveBrowsers.delete(browser);
    for (const waiting of browser.pending.values()) {
      waiting.fail(new Error(`Chromium ${why} during ${waiting.method}: ${browser.stderr}`));
    }
    browser.pending.clear();
  };
  child.on('exit', () => ended('ended'));
  child.on('error', (error) => ended(`could not start (${error.message})`));
  child.stdio[3].on('error', () => {});  // a write after Chromium ended: its exit has failed the command already
  return browser;
}

function send(browser, method, params = {}, sessionId = undefined, seconds = 30) {
  const id = browser.next++;
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${method}: no answer within ${seconds} s`)), seconds * 1000);
    browser.pending.set(id, {
      method, done: (r) => { clearTimeout(timer); done(r); }, fail: (e) => { clearTimeout(timer); fail(e); },
    });
    browser.child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  });
}

// The whole process group: the browser and its renderer, GPU and zygote processes.
function killBrowser(browser) {
  liveBrowsers.delete(browser);
  try { process.kill(-browser.child.pid, 'SIGKILL'); } catch { /* already gone */ }
  const gone = browser.child.exitCode !== null || browser.child.signalCode;
  return new Promise((done) => (gone ? done() : browser.child.on('exit', done)));
}

// ------------------------------------------------------------ a tab

// A new tab on `url`, its console lines and exceptions gathered as they come.
async function openPage(browser, url) {
  const { targetId } = await send(browser, 'Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send(browser, 'Target.attachToTarget', { targetId, flatten: true });
  const page = { browser, sessionId, targetId, lines: [], errors: [] };
  browser.listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      page.lines.push(...text.split('\n'));
    } else if (m.method === 'Page.fileChooserOpened' && page.fileToPick) {
      const { backendNodeId } = m.params;
      send(browser, 'DOM.setFileInputFiles', { files: [page.fileToPick], backendNodeId }, sessionId)
        .then(() => { page.picked = true; }, (error) => { page.errors.push(error.message); });
    } else if (m.method === 'Runtime.exceptionThrown') {
      page.errors.push(m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text);
    }
  });
  const call = (method, params) => send(browser, method, params, sessionId);
  await call('Runtime.enable');
  await call('Page.enable');
  // The page's canvas fills the tab: 800x600, the Linux window's size.
  await call('Emulation.setDeviceMetricsOverride', { width: 800, height: 600, deviceScaleFactor: 1, mobile: false });
  if (PLANTS[PLANT]?.script) await call('Page.addScriptToEvaluateOnNewDocument', { source: PLANTS[PLANT].script });
  await call('Page.navigate', { url });
  return page;
}

// `file` given to the page's file picker, which `open` opens.
async function pickFile(page, file, open) {
  await send(page.browser, 'Page.setInterceptFileChooserDialog', { enabled: true }, page.sessionId);
  page.fileToPick = file;
  page.picked = false;
  await open();
  await waitFor(`file picker for ${path.basename(file)}`, 10, () => page.picked);
}

async function evaluate(page, expression) {
  const { result, exceptionDetails } = await send(page.browser, 'Runtime.evaluate',
    { expression, awaitPromise: true, returnByValue: true }, page.sessionId);
  if (exceptionDetails) {
    const what = exceptionDetails.exception?.description ?? exceptionDetails.text;
    throw new Error(`${expression.split('\n')[0].slice(0, 60)}: ${what.split('\n')[0]}`);
  }
  return result.value;
}

// The first console line matching `pattern`, waited for; a failure shows the last lines.
function waitForLine(page, what, seconds, pattern) {
  const last = () => page.lines.filter((l) => l.trim()).slice(-3).concat(page.errors.slice(-2)).join(' | ');
  return waitFor(() => `${what} (the page's last lines: ${last() || 'none'})`, seconds,
    () => page.lines.find((line) => pattern.test(line)));
}

// A key pressed and released through the browser's input pipeline, as a
// player's: `key`, `code`, the Windows key code and, for a character, its text.
const SPECIAL_KEYS = { F12: 123, Escape: 27, Enter: 13 };
async function tapKey(page, key) {
  const character = key.length === 1;
  const event = character
    ? { key, code: `Key${key.toUpperCase()}`, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0),
      text: key, unmodifiedText: key }
    : { key, code: key, windowsVirtualKeyCode: SPECIAL_KEYS[key] };
  const { text, unmodifiedText, ...release } = event;
  await send(page.browser, 'Input.dispatchKeyEvent', { type: 'keyDown', ...event }, page.sessionId);
  await send(page.browser, 'Input.dispatchKeyEvent', { type: 'keyUp', ...release }, page.sessionId);
}

// The canvas as the page shows it, decoded.
async function canvasPicture(page) {
  const box = await evaluate(page, `(() => { const r = document.querySelector('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);
  const { data } = await send(page.browser, 'Page.captureScreenshot',
    { format: 'png', clip: { ...box, scale: 1 } }, page.sessionId);
  return readPng(Buffer.from(data, 'base64'));
}

// The text of the play folder's file `name` in the page's IndexedDB (where
// the page keeps its files between visits), or null.
function storedFile(page, name) {
  return evaluate(page, `(async () => {
    const ask = (r) => new Promise((done, fail) => { r.onsuccess = () => done(r.result); r.onerror = () => fail(r.error); });
    const open = (db) => ask(indexedDB.open(db));
    for (const { name } of await indexedDB.databases()) {
      const db = await open(name);
      for (const store of db.objectStoreNames) {
        const os = db.transaction(store).objectStore(store);
        for (const key of await ask(os.getAllKeys())) {
          if (typeof key !== 'string' || !key.endsWith('/' + ${JSON.stringify(name)})) continue;
          const value = await ask(os.get(key));
          if (value && value.contents) { db.close(); return new TextDecoder().decode(value.contents); }
        }
      }
      db.close();
    }
    return null;
  })()`);
}

// ------------------------------------------------------------ PNG

// 8-bit grey, RGB or RGBA PNG, not interlaced -> { width, height, rgb } (rows top first).
function readPng(bytes) {
  if (bytes.subarray(0, 8).toString('latin1') !== '\x89PNG\r\n\x1a\n') throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < bytes.length; ) {
    const size = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + size);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = { 0: 1, 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('only 8-bit grey, RGB or RGBA PNGs, not interlaced');
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, rgb = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0, up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const predicted = [0, left, up, (left + up) >> 1, pa <= pb && pa <= pc ? left : pb <= pc ? up : corner][filter];
      line[i] = (line[i] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 3; ++c) rgb[(y * width + x) * 3 + c] = line[x * channels + (channels === 1 ? 0 : c)];
    }
    previous = line;
  }
  return { width, height, rgb };
}

// { width, height, rgb } -> PNG bytes.
function writePng({ width, height, rgb }) {
  const chunk = (kind, body) => {
    const head = Buffer.alloc(8), tail = Buffer.alloc(4);
    head.writeUInt32BE(body.length); head.write(kind, 4, 'latin1');
    tail.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), body])));
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width); header.writeUInt32BE(height, 4); header[8] = 8; header[9] = 2;
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(Buffer.from([0]), rgb.subarray(y * width * 3, (y + 1) * width * 3));
  return Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}

function distinctColours({ rgb }) {
  const seen = new Set();
  for (let i = 0; i < rgb.length; i += 3) seen.add((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  return seen.size;
}

// How many pixels differ by more than `levels` on some channel, the largest
// difference, and a picture of where: those pixels white, the rest black.
function differing(a, b, levels) {
  let count = 0, largest = 0;
  const where = Buffer.alloc(a.rgb.length);
  for (let i = 0; i < a.rgb.length; i += 3) {
    const d = Math.max(...[0, 1, 2].map((c) => Math.abs(a.rgb[i + c] - b.rgb[i + c])));
    largest = Math.max(largest, d);
    if (d > levels) { ++count; where.fill(255, i, i + 3); }
  }
  return { count, largest, where: { width: a.width, height: a.height, rgb: where } };
}

// ------------------------------------------------------------ planted faults

// emscripten's IndexedDB file system with its syncfs (which fills the page's
// files from IndexedDB) replaced, as the page defines it.
const changedSyncfs = (replacement) => `Object.defineProperty(window, 'IDBFS', { configurable: true,
  get() { return this.idbfs; },
  set(fs) { const syncfs = fs.syncfs.bind(fs); fs.syncfs = ${replacement}; this.idbfs = fs; } });`;

// Each breaks one thing the page does, so that one case fails.
const PLANTS = {
  // nothing drawn: the canvas keeps its clear colour
  blank: { script: `for (const c of [WebGLRenderingContext, WebGL2RenderingContext])
    for (const f of ['drawArrays', 'drawElements']) c.prototype[f] = function () {};` },
  // the frame drawn a pixel to the right
  shift: { script: `for (const c of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const viewport = c.prototype.viewport;
    c.prototype.viewport = function (x, y, w, h) { viewport.call(this, x + 1, y, w, h); }; }` },
  // the page's files are read from IndexedDB but never written to it: every put stores nothing
  nosync: { script: `IDBObjectStore.prototype.put = function () { return this.count(); };` },
  // the page starts without the save it read from IndexedDB
  noload: { script: changedSyncfs(`(mount, populate, done) => syncfs(mount, populate, (error) => {
    if (populate && FS.analyzePath('/vilarota/Jogo_Salvo.pxo').exists) FS.unlink('/vilarota/Jogo_Salvo.pxo');
    done(error); })`) },
  // every demo the page holds records another final state (a digit of its digest changed)
  demo: { change: (bytes) => Buffer.from(bytes.toString('latin1').replace(/(\nend \d+ \d+:[0-9a-f]{15})([0-9a-f])\n/g,
    (_, head, last) => `${head}${last === '0' ? '1' : '0'}\n`), 'latin1') },
  // the page does not hear that it is hidden or left
  nohide: { script: `const listen = EventTarget.prototype.addEventListener;
    EventTarget.prototype.addEventListener = function (type, ...rest) {
      if (type !== 'pagehide' && type !== 'visibilitychange') listen.call(this, type, ...rest); };` },
  // the page never starts its sound: no resume after the key, no source started (which resumes too)
  nosound: { script: `AudioContext.prototype.resume = function () { return Promise.resolve(); };
    for (const node of [AudioScheduledSourceNode, AudioBufferSourceNode]) node.prototype.start = function () {};` },
};

// ------------------------------------------------------------ the cases

const results = [];
const skip = (reason) => Object.assign(new Error(reason), { skipped: true });
async function runCase(name, body) {
  const started = Date.now();
  try {
    const detail = await body();
    say(`PASS ${name}: ${detail} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    results.push('PASS');
  } catch (error) {
    const skipped = error.skipped === true;
    say(`${skipped ? 'SKIP' : 'FAIL'} ${name}: ${error.message}`);
    results.push(skipped ? 'SKIP' : 'FAIL');
  }
}

// The page says the game runs from its first frame on; the canvas then shows it.
// Black or white pixels (the HUD's text is one or the other, by the time of
// day) in the corner where the HUD writes the money and population, over the
// blue of the sky.
function hudTextPixels(picture) {
  let count = 0;
  for (let y = 0; y < Math.min(70, picture.height); ++y) {
    for (let x = 0; x < Math.min(240, picture.width); ++x) {
      const i = 3 * (y * picture.width + x);
      const [r, g, b] = picture.rgb.subarray(i, i + 3);
      if (Math.max(r, g, b) <= 40 || Math.min(r, g, b) >= 215) ++count;
    }
  }
  return count;
}

async function firstFrame(page, label) {
  await waitFor(`running game ${label}`, 30, () => evaluate(page, `window.vilarota?.state === 'running'`));
  let colours = 0;
  await waitFor(() => `frame drawn ${label} (distinct colours on the canvas: ${colours})`, 20, async () => {
    colours = distinctColours(await canvasPicture(page));
    return colours > 64;
  });
  return colours;
}

async function playedCity(browser, base, origin) {
  const page = await openPage(browser, `${base}/index.html`);
  const audioState = () => evaluate(page, `window.vilarota.audioState ? window.vilarota.audioState() : null`);
  await runCase('first frame', async () => {
    const colours = await firstFrame(page, 'in the page');
    const at = Date.now() - origin;
    // The HUD's text is drawn last: a frame shown before the device
    // drew all it queued would lack it.
    let text = 0;
    await waitFor(() => `the HUD's text on the canvas (black or white pixels at its top left: ${text})`, 10, async () => {
      text = hudTextPixels(await canvasPicture(page));
      return text >= 100;
    });
    return `the canvas shows ${colours} colours ${at} ms after navigation, and the HUD's text (${text} black or white pixels)`;
  });
  const audioBefore = await audioState();
  let keysPressed = false;
  await runCase('keys place a residence and s saves it', async () => {
    await needStorage(page);
    // The game hears keys in their order: q places the residence, s saves it.
    keysPressed = true;
    await tapKey(page, 'q');
    await tapKey(page, 's');
    const said = await waitForLine(page, '"Jogo salvo em" line after q and s', 10, /Jogo salvo em /);
    const save = await storedSave(page, 'after q and s');
    return `${said.slice(said.indexOf('Jogo salvo em'))}; IndexedDB holds ${save}`;
  });
  await runCase('sound runs after a key', async () => {
    if (await audioState() === null) {
      throw skip('the page has no window.vilarota.audioState() (its Web Audio is not on this branch)');
    }
    if (!keysPressed) await tapKey(page, 'q');
    let state = null;
    await waitFor(() => `running audio context after a key (it is ${state})`, 5,
      async () => (state = await audioState()) === 'running');
    return `the audio context was ${audioBefore ?? 'not there yet'} before the first key, ${state} after`;
  });
  await runCase('the menu\'s Exportar jogo downloads the save', async () => {
    await needStorage(page);
    await tapKey(page, 'Escape');
    await tapKey(page, 'e');  // the one item that begins with e: chosen at once
    const file = path.join(DOWNLOADS, 'Jogo_Salvo.pxo');
    await waitFor('Jogo_Salvo.pxo downloaded after Esc and e', 10, () => fs.existsSync(file));
    const stored = await storedFile(page, 'Jogo_Salvo.pxo');
    if (fs.readFileSync(file, 'utf8') !== stored) throw new Error('the downloaded save is not the one in IndexedDB');
    await tapKey(page, 'Escape');
    return `Jogo_Salvo.pxo (${fs.statSync(file).size} bytes), the save in IndexedDB byte for byte`;
  });
}

// The page says in window.vilarota.storage whether the browser keeps its
// files ('persistent') or not ('memory'): a fresh profile's does.
async function needStorage(page) {
  const storage = await evaluate(page, `window.vilarota.storage`);
  if (storage === undefined) {
    throw skip('the page has no window.vilarota.storage (its IndexedDB files are not on this branch)');
  }
  if (storage !== 'persistent') throw new Error(`the page says its storage is ${storage}, not persistent`);
}

// The save in the page's IndexedDB, once the page's copy to it is done,
// when it holds `residences` and `money`; a failure says what it held.
async function storedSave(page, where, residences = '1', money = '97000000.000000') {
  await waitFor(`end of the page's copy to IndexedDB ${where}`, 10,
    () => evaluate(page, '!window.vilarota.storageBusy()'));
  const save = await storedFile(page, 'Jogo_Salvo.pxo');
  const lines = (save ?? '').split('\n');
  const held = save === null ? 'no save' : `residences ${lines[6]}, money ${lines[4]}`;
  if (lines[4] !== money || lines[6] !== residences) {
    throw new Error(`IndexedDB holds ${held} ${where}, not residences ${residences}, money ${money}`);
  }
  return held;
}

async function continuedCity(base) {
  const browser = startBrowser();
  try {
    const page = await openPage(browser, `${base}/index.html`);
    await runCase('the city continues after the browser is killed and started again', async () => {
      await firstFrame(page, 'after the restart');
      await needStorage(page);
      // s writes the city the page started with: the saved one, or a new one
      await tapKey(page, 's');
      await waitForLine(page, '"Jogo salvo em" line after s', 10, /Jogo salvo em /);
      return `the page saved again: IndexedDB holds ${await storedSave(page, 'after the restart and s')}`;
    });
    await runCase('the menu\'s Importar jogo refuses a huge file unread and a save cut short, and takes a whole one', async () => {
      await needStorage(page);
      await storedSave(page, 'before the import');
      const save = await storedFile(page, 'Jogo_Salvo.pxo');
      const cut = path.join(WORK, 'cortado.pxo'), other = path.join(WORK, 'outro.pxo');
      fs.writeFileSync(cut, save.slice(0, save.length / 2));
      fs.writeFileSync(other, save.replace('\n97000000.000000\n', '\n55000000.000000\n'));
      const huge = path.join(WORK, 'enorme.pxo');
      fs.writeFileSync(huge, save);
      fs.truncateSync(huge, 600 * 1024 * 1024);  // sparse: the disk holds only the save
      await tapKey(page, 'Escape');
      await pickFile(page, huge, () => tapKey(page, 'i'));  // the one item that begins with i
      await waitForLine(page, 'the huge file left unread', 10, /enorme\.pxo is 629145600 bytes, more than the page takes/);
      await waitForLine(page, 'refusal of enorme.pxo', 10, /enorme\.pxo was not imported/);
      await storedSave(page, 'after the huge file');
      await pickFile(page, cut, () => tapKey(page, 'i'));
      const refused = await waitForLine(page, 'refusal of cortado.pxo', 10, /cortado\.pxo was not imported/);
      await storedSave(page, 'after the refused import');
      await pickFile(page, other, () => tapKey(page, 'i'));  // the menu stays open after a refusal
      const taken = await waitForLine(page, 'import of outro.pxo', 10, /outro\.pxo imported as Jogo_Salvo\.pxo/);
      const held = await storedSave(page, 'after the import', '1', '55000000.000000');
      return `${refused.replace(/^Vilarota: /, '')}; ${taken.replace(/^Vilarota: /, '')}; IndexedDB holds ${held}`;
    });
  } finally {
    await killBrowser(browser);
  }
}

// The other Linux demos, verified in the page (replayed without drawing).
async function verifiedDemos(browser, base) {
  for (const demo of VERIFIED_DEMOS) {
    const page = await openPage(browser, `${base}/index.html?verify=${demo}`);
    await runCase(`${demo} verified in the page`, async () => {
      const verdict = await waitForLine(page, `verdict line of ${demo}`, 60, /^Vilarota: demo /);
      if (!/verified: .*the final state matches/.test(verdict)) throw new Error(verdict);
      return verdict;
    });
    await send(browser, 'Target.closeTarget', { targetId: page.targetId });
  }
}

// Two ways a player leaves a tab before any s: it keeps the play as an
// autosave in IndexedDB, read from another tab on the same site but
// without a game of its own. Each on a site of its own: a new city.
const LEAVINGS = [
  { name: 'sent to the background', leave: async (browser, page, front) => {
    await send(browser, 'Target.activateTarget', { targetId: front.targetId });
    await waitFor('hidden tab', 10, async () => (await evaluate(page, 'document.visibilityState')) === 'hidden');
  } },
  { name: 'closed', leave: (browser, page) => send(browser, 'Target.closeTarget', { targetId: page.targetId }) },
];

async function leftTabs(browser, folder, served) {
  for (const { name, leave } of LEAVINGS) {
    const server = await serve(folder, served);
    const base = `http://127.0.0.1:${server.address().port}`;
    await runCase(`a tab ${name} mid-city keeps its play`, async () => {
      const page = await openPage(browser, `${base}/index.html`);
      await firstFrame(page, `in the tab to be ${name}`);
      await needStorage(page);
      const printed = page.lines.length;
      await tapKey(page, 'q');  // the residence is placed once the car's place is printed
      await waitFor('line printed after q', 10, () => page.lines.length > printed);
      const front = await openPage(browser, base + BLANK);
      await leave(browser, page, front);
      let held = 'no autosave';
      const kept = await waitFor(() => `autosave holding the residence in IndexedDB (${held})`, 10, async () => {
        const autosave = await storedFile(front, 'Jogo_Salvo.autosave.pxo');
        const lines = (autosave ?? '').split('\n');
        if (autosave !== null) held = `residences ${lines[6]}, money ${lines[4]}`;
        return lines[4] === '97000000.000000' && lines[6] === '1' && held;
      });
      return `IndexedDB holds Jogo_Salvo.autosave.pxo with ${kept}`;
    });
    server.close();
  }
}

async function replayedDemo(browser, base) {
  const page = await openPage(browser, `${base}/index.html?play=${SHOT_DEMO}`);
  await runCase(`${SHOT_DEMO} replayed in the page reaches its final state`, async () => {
    const verdict = await waitForLine(page, `verdict line of ${SHOT_DEMO}`, 60, /^Vilarota: demo /);
    if (!/verified: .*the final state matches/.test(verdict)) throw new Error(verdict);
    return verdict;
  });
  await runCase(`${SHOT_DEMO}'s F12 picture against the Linux build's`, async () => {
    const download = await waitFor('F12 picture downloaded', 30,
      () => fs.readdirSync(DOWNLOADS).find((f) => /^vilarota-.*\.png$/.test(f)));
    const web = readPng(fs.readFileSync(path.join(DOWNLOADS, download)));
    const linux = readPng(fs.readFileSync(LINUX_SHOT));
    if (web.width !== linux.width || web.height !== linux.height) {
      throw new Error(`the page's picture is ${web.width}x${web.height}, the Linux build's ${linux.width}x${linux.height}`);
    }
    const { count, largest, where } = differing(linux, web, LEVELS);
    if (KEEP) {
      fs.copyFileSync(path.join(DOWNLOADS, download), path.join(KEEP, 'web.png'));
      fs.writeFileSync(path.join(KEEP, 'differing.png'), writePng(where));
    }
    const line = `${count} of ${web.width * web.height} pixels differ by more than ${LEVELS} levels `
      + `(largest difference ${largest}); bound ${PIXELS}`;
    if (count > PIXELS) throw new Error(line);
    return line;
  });
}

async function main() {
  const started = Date.now();
  if (!PAGE || !LINUX_SHOT) throw new Error('usage: page_test.mjs --page DIR --linux-shot PNG [--keep DIR] [--plant NAME]');
  if (PLANT && !PLANTS[PLANT]) throw new Error(`no planted fault named ${PLANT}: ${Object.keys(PLANTS).join(', ')}`);
  fs.mkdirSync(DOWNLOADS);
  const change = PLANTS[PLANT]?.change;
  const served = (name, bytes) => (change && name.endsWith('.data') ? change(bytes) : bytes);
  const server = await serve(path.resolve(PAGE), served);
  const base = `http://127.0.0.1:${server.address().port}`;
  let browser = startBrowser();
  try {
    await send(browser, 'Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: DOWNLOADS });
    await replayedDemo(browser, base);
    await verifiedDemos(browser, base);
    await playedCity(browser, base, Date.now());
    await leftTabs(browser, path.resolve(PAGE), served);
    await killBrowser(browser);  // without a word: no pagehide, only what the page kept
    browser = null;
    await continuedCity(base);
  } finally {
    if (browser) await killBrowser(browser);
    server.close();
  }
  const count = (r) => results.filter((x) => x === r).length;
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  say(`${count('PASS')} passed, ${count('FAIL')} failed, ${count('SKIP')} skipped in ${seconds} s`);
  return count('FAIL') ? 1 : 0;
}

main().then((status) => process.exit(status), (error) => { say(`FAIL ${error.message}`); process.exit(1); });
