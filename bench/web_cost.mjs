// The web edition's figures: the size of its three files, raw and compressed; the time from a page's
// navigation to its first picture in headless Chromium; and the page's own work for a frame on a page of
// that size (800x600 unless given), as a ratio to a plain copy of the 480000-word frame buffer between
// typed arrays timed in the same page.
// usage: node bench/web_cost.mjs WEB_DIR [CHROMIUM [WIDTHxHEIGHT]]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { Browser, sleep } from '../tests/web/cdp.mjs';
import { Probe, serve } from '../tests/web/web_page.mjs';

const [webDir, chromium = '/usr/bin/chromium', size = '800x600'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const Loads = 5;
const Frames = 600;

// Every animation-frame and timer callback of the page is timed: together they are all the program does
// on the page's thread but mix its sound.
const Timing = `(() => {
    const cost = window.__cost = { busy: 0, frames: 0 };
    const timed = (callback) => function (...args) {
        const start = performance.now();
        try { return callback.apply(this, args); } finally { cost.busy += performance.now() - start; }
    };
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => frame.call(window, timed((time) => { ++cost.frames; callback(time); }));
    const timer = window.setTimeout;
    window.setTimeout = (callback, ...rest) => timer.call(window, typeof callback === 'function' ? timed(callback) : callback, ...rest);
})();`;

const CopyBaseline = `(() => {
    const from = new Uint32Array(480000).map((_, i) => i * 2654435761);
    const to = new Uint32Array(480000);
    for (let i = 0; i < 200; ++i) to.set(from);
    const rounds = 2000;
    const start = performance.now();
    for (let i = 0; i < rounds; ++i) { from[i] = i; to.set(from); }
    return (performance.now() - start) / rounds;
})()`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

console.log('file            raw bytes   gzip -9');
let raw = 0;
let packed = 0;
for (const name of ['index.html', 'vornalis.js', 'vornalis.wasm']) {
    const bytes = readFileSync(join(webDir, name));
    const compressed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += compressed;
    console.log(`${name.padEnd(14)} ${String(bytes.length).padStart(10)} ${String(compressed).padStart(9)}`);
}
console.log(`${'together'.padEnd(14)} ${String(raw).padStart(10)} ${String(packed).padStart(9)}`);

// Cross-origin isolated, the page's clock is as fine as Chromium makes it.
const server = await serve(webDir, { isolated: true });
const browser = await Browser.launch(chromium);
try {
    await browser.send('Page.enable');
    await browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: Probe + Timing });
    const startUps = [];
    for (let i = 0; i < Loads; ++i) {
        await browser.send('Page.navigate', { url: server.url });
        startUps.push(await browser.waitFor('window.__probe?.firstFrame', 'the first picture'));
    }
    console.log(`on a page of ${size}: first picture after the navigation started: median ${median(startUps).toFixed(0)} ms of ${Loads} loads`);

    // cost ACTION: the page's work per frame over the next frames, against the copy.
    const cost = async (what) => {
        const before = await browser.evaluate('({ ...window.__cost })');
        await browser.waitFor(`window.__cost.frames >= ${before.frames + Frames}`, `${Frames} frames`, 60);
        const after = await browser.evaluate('({ ...window.__cost })');
        const frame = (after.busy - before.busy) / (after.frames - before.frames);
        const copy = await browser.evaluate(CopyBaseline);
        console.log(`${what}: ${(frame * 1000).toFixed(0)} us a frame, copy ${(copy * 1000).toFixed(0)} us, ratio ${(frame / copy).toFixed(2)}`);
    };
    // A click on the picture's middle ends the splash; the pointer rests on its bottom right corner.
    const [x, y, wide, high] = await browser.evaluate(
        '(({ x, y, width, height }) => [x, y, width, height])(canvas.getBoundingClientRect())');
    await browser.click(x + wide / 2, y + high / 2);
    await sleep(1000);
    await browser.mouse('mouseMoved', x + wide * 780 / 800, y + high * 590 / 600);
    await cost('the interface at rest');
    const down = { key: 'ArrowDown', code: 'ArrowDown', virtualKey: 40 };
    await browser.key('keyDown', down);
    await cost('scrolling with Down held');
    await browser.key('keyUp', down);
} finally {
    await browser.close();
    server.close();
}
