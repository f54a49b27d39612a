// The web edition's figures, for one build or several side by side in one Chromium: the size of its files,
// raw and compressed; the time from a page's navigation to its first picture; and what a frame costs on a
// page of 800 x 600 and of 1920 x 1080, at rest (playing, then muted) and while Down scrolls page 5,
// against a plain canvas page that puts a whole 800 x 600 ImageData every frame (bench/web_plain/), measured
// in the same run:
// - main: the page's main thread, in ms a frame (Chromium's own task time, which counts every event and
//   message the page handles, over the animation frames it ran);
// - cpu: the whole browser's share of a core (every process: the page's, the compositor's, the sound's).
// A NAME ending in +webgl has the page scale on WebGL even where it runs on the processor (SwiftShader, on a
// machine without a graphics processor), which the page itself would not.
// usage: node bench/web_cost.mjs [--chromium PATH] [--seconds S] NAME=WEB_DIR [NAME=WEB_DIR...]
import { readFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { Browser } from '../tests/web/cdp.mjs';
import { sleep } from '../tests/web/session.mjs';
import { AnyWebGl, Probe, serve } from '../tests/web/web_page.mjs';

const args = process.argv.slice(2);
let chromium = '/usr/bin/chromium';
let seconds = 5;
const builds = [];
for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--chromium') chromium = args[++i];
    else if (args[i] === '--seconds') seconds = Number(args[++i]);
    else builds.push(args[i].includes('=') ? args[i].split('=') : [args[i], args[i]]);
}
if (builds.length === 0) {
    console.error('usage: node bench/web_cost.mjs [--chromium PATH] [--seconds S] NAME=WEB_DIR [NAME=WEB_DIR...]');
    process.exit(2);
}
const Loads = 3;
const Sizes = [[800, 600], [1920, 1080]];
const Rest = [780, 590];
const PageFiveButton = [156, 143];
const MuteTab = [740, 68];
const Down = { key: 'ArrowDown', code: 'ArrowDown', virtualKey: 40 };

// The page's animation frames, counted.
const Frames = `(() => {
    window.__frames = 0;
    const frame = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) => frame.call(window, (time) => { ++window.__frames; callback(time); });
})();`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const megabytes = (bytes) => (bytes / 1e6).toFixed(2).padStart(6);

console.log('build          files                      raw MB   gzip -9   brotli');
for (const [name, dir] of builds) {
    const files = ['index.html', 'page.css', 'page.js', 'vornalis.js', 'vornalis.wasm', 'vornalis-audio.js']
        .filter((file) => existsSync(join(dir, file)));
    let raw = 0;
    let gzip = 0;
    let brotli = 0;
    for (const file of files) {
        const bytes = readFileSync(join(dir, file));
        raw += bytes.length;
        gzip += gzipSync(bytes, { level: 9 }).length;
        brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    }
    console.log(`${name.padEnd(14)} ${String(files.length).padStart(2)} files${''.padEnd(20)} ${megabytes(raw)}    ${megabytes(gzip)}   ${megabytes(brotli)}`);
}

const browser = await Browser.launch(chromium);
const servers = [];
try {
    await browser.send('Page.enable');
    await browser.send('Performance.enable', { timeDomain: 'threadTicks' });
    // The probe notes the first picture; its recorder, which the tests listen with, would cost the page.
    await browser.addStartScript(`window.__probeRecords = false; ${Probe}${Frames}`);
    const plain = await serve(join(dirname(fileURLToPath(import.meta.url)), 'web_plain'));
    servers.push(plain);
    const hosts = [];
    for (const [name, dir] of builds) {
        const host = await serve(dir);
        servers.push(host);
        hosts.push([name, host]);
        if (name.endsWith('+webgl')) await browser.addStartScript(AnyWebGl(String(host.address().port)));
    }

    await browser.setViewport(800, 600);
    for (const [name, host] of hosts) {
        const startUps = [];
        for (let i = 0; i < Loads; ++i) {
            await browser.navigate(`${host.url}?load=${i}`);
            startUps.push(await browser.waitFor('window.__probe?.firstFrame', 'the first picture'));
        }
        console.log(`${name}: the first picture ${median(startUps).toFixed(0)} ms after the navigation started (median of ${Loads})`);
    }

    const taskSeconds = async () => {
        const { metrics } = await browser.send('Performance.getMetrics');
        return metrics.find((metric) => metric.name === 'TaskDuration').value;
    };
    const cpuSeconds = async () => {
        const { processInfo } = await browser.send('SystemInfo.getProcessInfo', {}, true);
        return processInfo.reduce((sum, process) => sum + process.cpuTime, 0);
    };
    // The next seconds of the page as it is.
    const measure = async () => {
        const before = { task: await taskSeconds(), cpu: await cpuSeconds(), frames: await browser.evaluate('window.__frames'),
            wall: performance.now() };
        await sleep(seconds * 1000);
        const after = { task: await taskSeconds(), cpu: await cpuSeconds(), frames: await browser.evaluate('window.__frames'),
            wall: performance.now() };
        const frames = after.frames - before.frames;
        return { main: (after.task - before.task) * 1000 / frames, cpu: (after.cpu - before.cpu) * 1e5 / (after.wall - before.wall),
            fps: frames * 1000 / (after.wall - before.wall) };
    };
    const place = () => browser.evaluate(
        "(({ x, y, width, height }) => [x, y, width, height])(document.getElementById('canvas').getBoundingClientRect())");
    const at = ([x, y, width, height], [px, py]) => [x + (px + 0.5) * width / 800, y + (py + 0.5) * height / 600];

    const table = [];
    for (const [width, height] of Sizes) {
        await browser.setViewport(width, height);
        await browser.navigate(plain.url);
        await browser.waitFor('window.__frames > 10', 'the plain page');
        const baseline = await measure();
        table.push({ size: `${width}x${height}`, page: 'plain canvas', state: 'every frame', ...baseline, baseline });
        for (const [name, host] of hosts) {
            await browser.navigate(`${host.url}?size=${width}`);
            await browser.waitFor('window.__probe?.firstFrame > 0', 'the first picture');
            const canvas = await place();
            await browser.click(...at(canvas, Rest));
            await sleep(1500);
            table.push({ size: `${width}x${height}`, page: name, state: 'at rest', ...(await measure()), baseline });
            // The same without the sound, which the plain page has none of.
            await browser.click(...at(canvas, MuteTab));
            await browser.mouse('mouseMoved', ...at(canvas, Rest));
            await sleep(1500);
            table.push({ size: `${width}x${height}`, page: name, state: 'rest, muted', ...(await measure()), baseline });
            await browser.click(...at(canvas, MuteTab));
            await browser.click(...at(canvas, PageFiveButton));
            await browser.mouse('mouseMoved', ...at(canvas, Rest));
            await sleep(2500);
            await browser.key('keyDown', Down);
            await sleep(300);
            table.push({ size: `${width}x${height}`, page: name, state: 'scrolling', ...(await measure()), baseline });
            await browser.key('keyUp', Down);
        }
    }
    console.log(`\nover ${seconds} s each; main: the page's main thread a frame, and against the plain page's;`);
    console.log('cpu: the whole browser, % of one core, and against the plain page\'s');
    console.log('size       page            state          main ms   ratio    cpu %   ratio    fps');
    for (const row of table)
        console.log(`${row.size.padEnd(10)} ${row.page.padEnd(15)} ${row.state.padEnd(12)} ${row.main.toFixed(2).padStart(9)} ` +
            `${(row.main / row.baseline.main).toFixed(2).padStart(7)} ${row.cpu.toFixed(1).padStart(8)} ` +
            `${(row.cpu / row.baseline.cpu).toFixed(2).padStart(7)} ${row.fps.toFixed(0).padStart(6)}`);
} finally {
    await browser.close();
    for (const server of servers) server.close();
}
