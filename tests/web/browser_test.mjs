// The web edition in headless Chromium or Firefox, driven with real input events: a reader's visit from the
// page's load to the closed screen and back, checked against the headless platform's frames of the same
// states as the desktop program shows them on a display of the page's size.
// usage: node browser_test.mjs WEB_DIR chromium|firefox BROWSER PREVIEW TUNE_RENDER DESKTOP_SCREEN
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { Firefox } from './bidi.mjs';
import { Browser } from './cdp.mjs';
import { Picture, decodePng, hex, readPicture } from './pictures.mjs';
import { sleep } from './session.mjs';
import { AnyWebGl, FrameClock, Probe, serve } from './web_page.mjs';

const [webDir, engine, browserPath, preview, tuneRender, desktopScreen] = process.argv.slice(2);
const launch = (options) => (engine === 'firefox' ? Firefox : Browser).launch(browserPath, options);
const Width = 800;
const Height = 600;
const TextBox = [24, 169, 729, 387];
const Ticker = [0, 560, Width, 40];
// The status window's lines of the page and of the tune, without the clock below them.
const StatusPage = [266, 61, 246, 39];
const StatusTune = [266, 101, 246, 39];
// Panel points that nothing the program draws covers (the window tests' own).
const Points = [[5, 5], [795, 595], [10, 300], [790, 300], [400, 590], [150, 40], [650, 20], [600, 160], [255, 100],
    [520, 160]];
// The level meter, which follows the sound as it is played: the page plays none before a gesture.
const Meter = [24, 16, 295, 17];
const Rest = [780, 590];
const PageThreeButton = [156, 105];
const TuneTwoTab = [374, 24];
const MuteTab = [740, 68];
const ExitTab = [38, 67];
// Quieter than any tune's bars, louder than the dither of a silent output.
const Audible = 0.003;
// Headless Chromium plays to a silent output of its own; Firefox needs a sound device, which a machine
// without one lacks, so its output never runs, and its full screen is refused: those are Chromium's part.
const Heard = engine === 'chromium';

const work = mkdtempSync(join(tmpdir(), 'vornalis-web-test-'));
const problems = [];
// What the browser may say about the page without anything being wrong: reading WebGL's picture back, as
// the test and a compositor without a graphics processor do, stalls it.
const expected = [/GPU stall due to ReadPixels/];

function fail(message) {
    throw new Error(message);
}

// The file of the frame vornalis-preview draws: of a page at rest, or of a scripted run (one event a line).
function headlessFrame(name, args, script) {
    const out = join(work, `${name}.png`);
    if (script !== undefined) {
        writeFileSync(join(work, `${name}.script`), script);
        args = [...args, '--script', join(work, `${name}.script`)];
    }
    execFileSync(preview, [...args, out]);
    return out;
}

// A frame's file as the desktop program shows it on a display of that size.
function onDesktop(frame, width, height) {
    const out = frame.replace(/\.png$/, `-${width}x${height}.png`);
    execFileSync(desktopScreen, [frame, String(width), String(height), out]);
    return readPicture(out);
}

// From a click that ends the splash and a click on a control, to the pointer at rest once its glow faded.
const visit = (control, more = '') =>
    `1 press\n2 release\n10 move ${control[0]} ${control[1]}\n10 press\n11 release\n11 move ${Rest[0]} ${Rest[1]}\n${more}`;

let browser;
let server;
// The canvas's place on the page, in CSS pixels.
let shown = { x: 0, y: 0, width: Width, height: Height };

// Opens the address in a document of its own, the one before marked to tell them apart.
async function open(url) {
    await browser.evaluate('window.__before = true').catch(() => {});
    await browser.navigate(url);
    await browser.waitFor('!window.__before && document.body?.dataset.state === "running" && window.__probe.firstFrame > 0',
        'the first picture');
    shown = await browser.evaluate('(({ x, y, width, height }) => ({ x, y, width, height }))(canvas.getBoundingClientRect())');
}

function setViewport(width, height) {
    return browser.setViewport(width, height);
}

// Pages of these sizes, and where the picture lies on them as the desktop program puts it on a display
// of that size: at a whole scale where one nearly fills it, else as large as fits, centred.
const Pages = {
    plain: { size: [Width, Height], shown: [0, 0, Width, Height] },
    scaled: { size: [1000, 700], shown: [33, 0, 933, 700] },
    wide: { size: [1280, 720], shown: [160, 0, 960, 720] },
    twice: { size: [1650, 1230], shown: [25, 15, 1600, 1200] },
};

async function viewport({ size: [width, height], shown: [x, y, wide, high] }) {
    await setViewport(width, height);
    // The program places the canvas when the page changes size.
    await browser.waitFor(`canvas.getBoundingClientRect().width === ${wide}`, `the canvas at ${width} x ${height}`);
    shown = await browser.evaluate('(({ x, y, width, height }) => ({ x, y, width, height }))(canvas.getBoundingClientRect())');
    const want = { x, y, width: wide, height: high };
    if (JSON.stringify(shown) !== JSON.stringify(want))
        fail(`the canvas lies at ${JSON.stringify(shown)} in ${width} x ${height}, not ${JSON.stringify(want)}`);
}

// Where a picture pixel's centre lies on the page.
function onPage([x, y]) {
    return [shown.x + (x + 0.5) * shown.width / Width, shown.y + (y + 0.5) * shown.height / Height];
}

async function clickAt(point) {
    const [x, y] = onPage(point);
    await browser.click(x, y);
    const [restX, restY] = onPage(Rest);
    await browser.mouse('mouseMoved', restX, restY);
}

async function screenshot() {
    return decodePng(await browser.screenshot());
}

// Where the canvas lies on the page and how large the page is, in device pixels.
function devicePlace() {
    return browser.evaluate(`(() => {
        const { x, y, width, height } = canvas.getBoundingClientRect();
        return { page: [innerWidth, innerHeight].map((v) => Math.round(v * devicePixelRatio)),
            canvas: [x, y, width, height].map((v) => Math.round(v * devicePixelRatio)) };
    })()`);
}

// The picture on the canvas as the program put it there, all its pixels, read through a copy of the
// test's own.
async function canvasPicture() {
    const [width, height, data] = await browser.evaluate(`(() => {
        const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d', { willReadFrequently: true });
        copy.drawImage(canvas, 0, 0);
        const bytes = copy.getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 4)
            text += String.fromCharCode(bytes[i], bytes[i + 1], bytes[i + 2]);
        return [canvas.width, canvas.height, btoa(text)];
    })()`);
    const bytes = Buffer.from(data, 'base64');
    const picture = new Picture(width, height);
    for (let i = 0; i < width * height; ++i)
        picture.pixels[i] = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
    return picture;
}

// A region [x, y, width, height] of the picture as the pixels of a scaled picture that show nothing of
// what lies outside it.
function inside([x, y, width, height], picture) {
    const left = Math.ceil(x * picture.width / Width);
    const top = Math.ceil(y * picture.height / Height);
    return picture.region(left, top, Math.floor((x + width) * picture.width / Width) - left,
        Math.floor((y + height) * picture.height / Height) - top);
}

// Waits until the canvas shows, in each of the regions, the headless frame's pixels as the desktop program
// shows them on a display of the page's size; the canvas has as many pixels as its place has device pixels.
async function expectCanvas(frame, regions, what, seconds = 10) {
    const { page, canvas: [x, y, width, height] } = await devicePlace();
    const desktop = onDesktop(frame, ...page).crop(x, y, width, height);
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const picture = await canvasPicture();
        if (picture.width !== width || picture.height !== height)
            fail(`${what}: the canvas has ${picture.width} x ${picture.height} pixels for ${width} x ${height} device pixels`);
        const differing = regions.filter((region) => inside(region, picture) !== inside(region, desktop));
        if (differing.length === 0) return picture;
        if (Date.now() > deadline) fail(`${what}: the canvas differs from the headless frame in ${JSON.stringify(differing)}`);
        await sleep(100);
    }
}

// The panel's points that the screen shows otherwise than the desktop program does with the interface up
// and the pointer at rest: none once the interface shows. The page's pixels are device pixels here.
let interfaceFrame;
const interfaceScreens = new Map();
function pointsDiffering(screen) {
    interfaceFrame ??= headlessFrame('interface', ['--frame', '150'], `1 move ${Rest[0]} ${Rest[1]}\n1 press\n2 release\n`);
    const size = `${screen.width}x${screen.height}`;
    if (!interfaceScreens.has(size)) interfaceScreens.set(size, onDesktop(interfaceFrame, screen.width, screen.height));
    const desktop = interfaceScreens.get(size);
    return Points.filter((point) => {
        const [x, y] = onPage(point).map(Math.floor);
        return screen.at(x, y) !== desktop.at(x, y);
    });
}

async function interfaceShown() {
    return pointsDiffering(await screenshot()).length === 0;
}

// Another tab in front of the page for a while; the page is visible again after.
async function behindAnotherTab(seconds, meanwhile = async () => {}) {
    const tab = await browser.openTab();
    await browser.waitFor('document.visibilityState === "hidden"', 'the page hidden');
    await meanwhile();
    await sleep(seconds * 1000);
    await browser.closeTab(tab);
    await browser.waitFor('document.visibilityState === "visible"', 'the page shown again');
}

// The splash's black start still shows: the program's clock is not yet 3 s on, and no pixel of the splash
// has come in.
async function expectSplashStillBlack(what) {
    const lit = (await canvasPicture()).pixels.filter((pixel) => pixel !== 0).length;
    if (lit > 0) fail(`${what}: the splash went on while hidden, ${lit} pixels are lit`);
}

async function level() {
    return browser.evaluate('window.__probe.level()');
}

async function expectSound(what) {
    if (!Heard) return;
    const deadline = Date.now() + 10000;
    let heard;
    while ((heard = await level()).rms < Audible) {
        if (Date.now() > deadline) fail(`${what}: the output is silent (RMS ${heard.rms}, ${heard.state})`);
        await sleep(100);
    }
}

async function expectSilence(what) {
    if (!Heard) return;
    const deadline = Date.now() + 5000;
    let heard;
    while ((heard = await level()).peak !== 0) {
        if (Date.now() > deadline) fail(`${what}: the output still sounds (peak ${heard.peak})`);
        await sleep(100);
    }
}

const steps = [];
// A step that listens to the sound ({ heard: true }) is Chromium's.
const step = (name, ...rest) => steps.push({ name, run: rest.pop(), ...rest[0] });

step('the page loads with its title, icon, fallback and the issue as text', async () => {
    await open(server.url);
    const title = await browser.evaluate('document.title');
    if (title !== 'VORNALIS') fail(`the title is "${title}"`);
    const html = readFileSync(join(webDir, 'index.html'), 'utf8');
    if (!/<noscript>[^]*href="issue\.html"[^]*<\/noscript>/.test(html)) fail('no <noscript> message linking issue.html');
    const linked = await browser.evaluate(`Promise.all(['link[rel=icon][sizes="32x32"]', 'link[rel=alternate]']
        .map((selector) => fetch(document.querySelector(selector).href).then((response) => response.ok ?
            response.headers.get('Content-Type') + ' ' + response.url.split('/').pop() : 'missing')))`);
    if (linked.join() !== 'image/png icon-32.png,text/html; charset=utf-8 issue.html') fail(`linked: ${linked}`);
    const startUp = await browser.evaluate('window.__probe.firstFrame');
    console.log(`first frame ${Math.round(startUp)} ms after the navigation started`);
});

step('a click skips the splash, asks for full screen and starts the sound', async () => {
    if ((await level()).state !== 'none') fail('the sound started before a gesture');
    if (await interfaceShown()) fail('the interface shows before the splash was skipped');
    const clicked = Date.now();
    await clickAt(Rest);
    if (Heard) await browser.waitFor('!!document.fullscreenElement', 'full screen after the first click', 5);
    const deadline = clicked + 5000;
    while (!(await interfaceShown())) {
        if (Date.now() > deadline) fail('the interface did not show within 5 s of the click');
        await sleep(100);
    }
    await expectSound('after the first click');
});

step("what sounds is the program's own player's mix of tune 1, from its first frame", { heard: true }, async () => {
    // Two seconds, from where the probe began to listen, a little after the output began to play.
    const Frames = 88200;
    const Late = 22050;
    const recorded = new Float32Array(Buffer.from(await browser.waitFor(`window.__probe.recording(${Frames})`,
        'two seconds of sound'), 'base64').buffer.slice(0));
    const gain = readFileSync(join(webDir, 'generated', 'tune-gains.txt'), 'utf8').split('\n')[0];
    const mixed = execFileSync(tuneRender, [join(webDir, 'generated', 'tune1.xm'), String(Frames + Late), gain],
        { maxBuffer: 16 << 20 });
    const left = new Float32Array(Frames + Late).map((_, i) => mixed.readInt16LE(4 * i) / 32768);
    // The recording as the mix from some start within the first half second, or how far it agrees. Where the
    // page's thread was held up (a loaded machine) the output runs dry to the end of its block of 128 frames,
    // perhaps for more blocks, and then goes on with the mix where it stopped: such gaps are counted, not
    // taken for a wrong sound.
    const Block = 128;
    const agreeing = (start) => {
        let i = 0;
        let j = start;
        let gaps = 0;
        while (i < Frames) {
            if (recorded[i] === left[j]) {
                ++i;
                ++j;
            } else if (recorded.subarray(i, (Math.floor(i / Block) + 1) * Block).every((sample) => sample === 0)) {
                i = (Math.floor(i / Block) + 1) * Block;
                ++gaps;
            } else {
                break;
            }
        }
        return { frames: i, gaps };
    };
    let best = { start: 0, frames: 0, gaps: 0 };
    for (let start = 0; start < Late && best.frames < Frames; ++start) {
        const agreed = agreeing(start);
        if (agreed.frames > best.frames) best = { start, ...agreed };
    }
    if (best.frames < Frames || best.gaps * Block > Frames / 2)
        fail(`the sound heard is the player's mix of tune 1 from frame ${best.start} for only ${best.frames} frames` +
            (best.gaps > 0 ? `, with ${best.gaps} blocks of silence where the output ran dry` : ''));
    if (best.gaps > 0) console.log(`the output ran dry for ${best.gaps} blocks of ${Block} frames on this loaded machine`);
});

step('scaled, the picture keeps its aspect between black bars, as the desktop program shows it', async () => {
    for (const page of [Pages.twice, Pages.scaled]) {
        await viewport(page);
        const screen = await screenshot();
        const differing = pointsDiffering(screen);
        if (differing.length > 0) fail(`at ${page.size}, these points differ from the desktop's: ${JSON.stringify(differing)}`);
        const middle = Math.floor(page.size[1] / 2);
        for (const x of [2, page.size[0] - 3])
            if (screen.at(x, middle) !== 0) fail(`at ${page.size}, no black bar at ${x}, ${middle}: ${hex(screen.at(x, middle))}`);
    }
});

// A run played frame by frame with keys alone (a pointer never moved is at 0, 0 on both platforms), in a
// browser of its own that no pointer has been over: the splash skipped, a page down, and at the frame
// compared Down held and a smooth scroll under way, the ticker running.
const ScreenScript = '2 key escape down\n4 key escape up\n80 key pagedown down\n82 key pagedown up\n120 key down down\n';
const ScreenFrame = 150;
// The web's key events, by the script's names; a key is the program's from the moment it arrives, so one
// arriving while the program waits in its n-th Present is the script's of frame n.
const ScriptKeys = { escape: 'escape', pagedown: 'pageDown', down: 'down' };
// Chromium here scales on WebGL, made to use it on the processor (SwiftShader), and once as the page chooses
// on a machine without a graphics processor: onto the canvas. Firefox here has no WebGL.
const ScreenSizes = [{ size: [1366, 768], ratio: 1 }, { size: [1920, 1080], ratio: 1 }, { size: [960, 540], ratio: 2 },
    ...(engine === 'chromium' ? [{ size: [1920, 1080], ratio: 1, asChosen: true }] : [])];

step("at 1366 x 768 and 1920 x 1080 device pixels the screen is the desktop program's, pixel for pixel", async () => {
    const frame = headlessFrame('screen', ['--frame', String(ScreenFrame)], ScreenScript);
    for (const { size: [width, height], ratio, asChosen } of ScreenSizes) {
        const what = `${width} x ${height} CSS pixels at ${ratio} device pixels each${asChosen ? ', as the page chooses' : ''}`;
        const clean = await launch();
        try {
            await watch(clean);
            await clean.setViewport(width, height, ratio);
            await clean.addStartScript(FrameClock);
            if (engine === 'chromium' && !asChosen) await clean.addStartScript(AnyWebGl());
            await clean.navigate(server.url);
            await clean.waitFor('window.__clock?.presents > 0', `the first frame at ${what}`);
            const onGl = await clean.evaluate('WebGl.gl !== null');
            if (onGl !== (engine === 'chromium' && !asChosen)) fail(`at ${what} the picture is ${onGl ? '' : 'not '}on WebGL`);
            for (const line of ScreenScript.trim().split('\n')) {
                const [at, , name, way] = line.split(' ');
                await clean.evaluate(`window.__clock.run(${at})`);
                const keys = await clean.evaluate('window.__clock.keys');
                await clean.key(way === 'down' ? 'keyDown' : 'keyUp', Keys[ScriptKeys[name]]);
                await clean.waitFor(`window.__clock.keys > ${keys}`, `${name} ${way} at ${what}`);
            }
            await clean.evaluate(`window.__clock.run(${ScreenFrame})`);
            const shot = await clean.screenshot();
            const screen = decodePng(shot);
            const desktop = onDesktop(frame, width * ratio, height * ratio);
            if (screen.width !== desktop.width || screen.height !== desktop.height)
                fail(`at ${what} the screenshot is ${screen.width} x ${screen.height}`);
            // The meter's place on the screen, a few device pixels wider for the scaling's rounding.
            const scale = Math.min(screen.width / Width, screen.height / Height);
            const [left, top] = [(screen.width - Width * scale) / 2, (screen.height - Height * scale) / 2];
            const inMeter = (i) => {
                const [x, y] = [i % screen.width, Math.floor(i / screen.width)];
                return x >= left + Meter[0] * scale - 3 && x <= left + (Meter[0] + Meter[2]) * scale + 3 &&
                    y >= top + Meter[1] * scale - 3 && y <= top + (Meter[1] + Meter[3]) * scale + 3;
            };
            const differing = screen.pixels.filter((pixel, i) => pixel !== desktop.pixels[i] && !inMeter(i)).length;
            console.log(`${what}, ${onGl ? 'scaled on WebGL' : 'scaled onto the canvas'}: ${differing} of ` +
                `${screen.pixels.length} pixels differ from the desktop program's`);
            if (differing > 0) {
                writeFileSync(join(work, `screen-${width}x${height}-${ratio}.png`), shot);
                fail(`at ${what}, ${differing} pixels differ from the desktop program's screen`);
            }
        } finally {
            await clean.close();
        }
    }
});

step("page 3's button, clicked on the scaled page, shows page 3 as the headless frame does", async () => {
    await clickAt(PageThreeButton);
    await expectCanvas(headlessFrame('page3', ['--page', '3']), [TextBox, StatusPage, StatusTune], 'page 3');
});

// The page's pixel, its picture pixel (mapped from the centre of the page's pixel, and clamped), and the
// picture's pixels around it where the pointer shows.
const PointerCases = [
    { page: Pages.scaled, at: [5, 350], picture: [0, 300], region: [0, 280, 24, 50] },
    { page: Pages.wide, at: [161, 1], picture: [1, 1], region: [0, 0, 40, 40] },
    { page: Pages.wide, at: [160, 0], picture: [0, 0], region: [0, 0, 40, 40] },
    { page: Pages.wide, at: [1279, 719], picture: [799, 599], region: [770, 585, 30, 15] },
    { page: Pages.twice, at: [26, 16], picture: [0, 0], region: [0, 0, 40, 40] },
    { page: Pages.twice, at: [27, 17], picture: [1, 1], region: [0, 0, 40, 40] },
];

step('the pointer maps into the picture as on the desktop, the black bars to its edges', async () => {
    for (const { page, at, picture, region } of PointerCases) {
        await viewport(page);
        await browser.mouse('mouseMoved', ...at);
        const frame = headlessFrame('pointer', ['--frame', '150'], visit(PageThreeButton, `12 move ${picture.join(' ')}\n`));
        await expectCanvas(frame, [region], `the pointer at ${at} on a page of ${page.size.join(' x ')}`);
    }
    await viewport(Pages.scaled);
    await browser.mouse('mouseMoved', ...onPage(Rest));
});

// Wheel deltas in CSS pixels (a mouse's notch is 100, a touchpad's many small ones add up) and in lines (3 a
// notch, as Firefox has a mouse's), and the steps of the program's wheel, 3 lines each, that they make.
const WheelCases = [
    { deltas: [100], steps: 1, what: 'a notch of 100 pixels' },
    { deltas: Array(10).fill(-10), steps: 0, what: 'ten touchpad deltas of 10 pixels back' },
    { deltas: [250], steps: 2, what: '250 pixels, two steps and half a notch kept' },
    { deltas: [30, 20], steps: 3, what: 'the half notch made whole' },
    { lines: 3, steps: 4, what: 'a notch of three lines' },
    { deltas: [-400], steps: 0, what: 'back to the top' },
];

step("a wheel's or touchpad's pixels and lines add up to the program's steps, a notch each", async () => {
    const [x, y] = onPage([400, 360]);
    const [restX, restY] = onPage(Rest);
    for (const { deltas = [], lines, steps, what } of WheelCases) {
        for (const delta of deltas) await browser.wheel(x, y, delta);
        // No driver sends a wheel in lines: the page's own event, as a mouse's in Firefox.
        if (lines) await browser.evaluate(`document.getElementById('screen').dispatchEvent(new WheelEvent('wheel',
            { deltaY: ${lines}, deltaMode: WheelEvent.DOM_DELTA_LINE, clientX: ${x}, clientY: ${y}, cancelable: true }))`);
        await browser.mouse('mouseMoved', restX, restY);
        const frame = steps === 0 ? headlessFrame('page3', ['--page', '3']) :
            headlessFrame(`wheel${steps}`, ['--frame', '200'], visit(PageThreeButton, `150 wheel -${steps}\n`));
        await expectCanvas(frame, [TextBox], what);
    }
});

const Keys = {
    escape: { key: 'Escape', code: 'Escape', virtualKey: 27 },
    up: { key: 'ArrowUp', code: 'ArrowUp', virtualKey: 38 },
    down: { key: 'ArrowDown', code: 'ArrowDown', virtualKey: 40 },
    pageUp: { key: 'PageUp', code: 'PageUp', virtualKey: 33 },
    pageDown: { key: 'PageDown', code: 'PageDown', virtualKey: 34 },
    space: { key: ' ', code: 'Space', virtualKey: 32 },
    home: { key: 'Home', code: 'Home', virtualKey: 36 },
    end: { key: 'End', code: 'End', virtualKey: 35 },
};

// How far one wheel step moves the text, in picture rows (platform::WheelStepRows).
const WheelStepRows = 36;

step('a finger dragged over the text moves it with the finger, as touch pages scroll, and clicks nothing', async () => {
    // Three wheel steps' distance on the page, in moves of a few pixels.
    const distance = 3 * WheelStepRows * shown.height / Height;
    const [x, y] = onPage([400, 420]);
    const path = (from, to) => Array.from({ length: 13 }, (_, i) => [x, from + (to - from) * i / 12]);
    await browser.touch([path(y, y - distance)]);
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await expectCanvas(headlessFrame('wheel3', ['--frame', '200'], visit(PageThreeButton, '150 wheel -3\n')),
        [TextBox, StatusPage], 'dragged up by three steps');
    await browser.touch([path(y - distance, y)]);
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await expectCanvas(headlessFrame('page3', ['--page', '3']), [TextBox, StatusPage], 'dragged back down');
});

// Neither headless engine zooms for a synthetic pinch: what lets a phone's browser zoom is held instead.
step('two fingers are the browser\'s, to zoom the page: nothing blocks it, and they click nothing', async () => {
    const { touchAction, viewport } = await browser.evaluate(`({
        touchAction: getComputedStyle(document.getElementById('screen')).touchAction,
        viewport: document.querySelector('meta[name=viewport]').content })`);
    if (!/pinch-zoom|auto|manipulation/.test(touchAction) || /user-scalable\s*=\s*(no|0)|maximum-scale/.test(viewport))
        fail(`pinch zoom is blocked: touch-action ${touchAction}, viewport "${viewport}"`);
    const [x, y] = onPage([400, 360]);
    const apart = (from, to) => Array.from({ length: 6 }, (_, i) => [x + from + (to - from) * i / 5, y]);
    await browser.touch([apart(-20, -120), apart(20, 120)]);
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await expectCanvas(headlessFrame('page3', ['--page', '3']), [TextBox, StatusPage], 'after two fingers');
});

// The notice that a phone on its side shows the picture larger: where it is seen, and whether it lies below
// the picture.
function landscapeNotice() {
    return browser.evaluate(`(() => {
        const notice = document.getElementById('landscape');
        return { shown: getComputedStyle(notice).display !== 'none',
            below: notice.getBoundingClientRect().top >= canvas.getBoundingClientRect().bottom };
    })()`);
}

step('on a phone held upright the page says that on its side it shows the magazine larger', async () => {
    const cases = [{ size: [390, 844], phone: true, shown: true }, { size: [844, 390], phone: true, shown: false }];
    // A desktop's window stood upright is no phone: Firefox here has a touch screen's pointer.
    if (engine === 'chromium') cases.push({ size: [600, 900], phone: false, shown: false });
    for (const { size: [width, height], phone, shown: wanted } of cases) {
        await browser.setViewport(width, height, phone ? 3 : 1, phone);
        await browser.waitFor(`Math.round(canvas.getBoundingClientRect().width) === ${Math.min(width, height * 4 / 3)}`,
            `the canvas at ${width} x ${height}`);
        const notice = await landscapeNotice();
        if (notice.shown !== wanted || (wanted && !notice.below))
            fail(`at ${width} x ${height}${phone ? ' on a phone' : ''} the notice is ${JSON.stringify(notice)}`);
    }
    await viewport(Pages.scaled);
});

step('each key the program reads moves the page, and Home takes it to its start', async () => {
    for (const [name, held] of [['down', 300], ['pageDown'], ['space'], ['end'], ['pageUp'], ['up', 300]]) {
        const before = inside(TextBox, await canvasPicture());
        await browser.press(Keys[name], held);
        const deadline = Date.now() + 3000;
        while (inside(TextBox, await canvasPicture()) === before)
            if (Date.now() > deadline) fail(`${Keys[name].code} did not move the page`);
    }
    await browser.press(Keys.home);
    const frame = headlessFrame('home', ['--frame', '200'], visit(PageThreeButton, '150 key home down\n151 key home up\n'));
    await expectCanvas(frame, [TextBox], 'page 3 after Home');
});

step("a tap on page 4's button names page 4 in the status window", async () => {
    const [x, y] = onPage([156, 124]);
    await browser.touch([[[x, y]]]);
    // A tap clicks in the next frame, where the finger lifted.
    await sleep(100);
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await expectCanvas(headlessFrame('page4', ['--page', '4']), [StatusPage], 'page 4');
});

const PageFiveButton = [156, 143];
// page 5 at line 121: its first line shown after loading, and 40 wheel steps down.
const LinkedFrame = () => headlessFrame('page5-121', ['--frame', '200'], visit(PageFiveButton, '150 wheel -40\n'));

// Opens the address, skips the splash with a click, and waits for the text box as the headless frame has it.
async function openAt(url, frame, what) {
    await open(url);
    await clickAt(Rest);
    await expectCanvas(frame, [TextBox, StatusPage], what);
}

step('a link to a page and line opens there after the splash, and the address follows the reader', async () => {
    await openAt(`${server.url}#page=5&line=121`, LinkedFrame(), 'linked to page 5 at line 121');
    await browser.waitFor('location.hash === "#page=5&line=121"', 'the address of page 5 at line 121', 5);
    await browser.wheel(...onPage([400, 360]), 100);
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await browser.waitFor('location.hash === "#page=5&line=124"', 'the address one wheel step on', 5);
    await clickAt(PageThreeButton);
    await browser.waitFor('location.hash === "#page=3&line=1"', 'the address of page 3 once loaded', 10);
    // An address the issue has no place for opens it at its start (whose rainbow rule moves with the frames).
    await open(`${server.url}#page=13&line=x`);
    await clickAt(Rest);
    await expectCanvas(headlessFrame('page1', ['--page', '1']), [StatusPage], 'a link to no page');
    await browser.waitFor('location.hash === "#page=1&line=1"', 'the address of page 1 at its start', 5);
});

step('reload and Back open the place again; Back keeps the page where the browser can', async () => {
    await openAt(`${server.url}#page=5&line=121`, LinkedFrame(), 'linked to page 5 at line 121');
    await browser.wheel(...onPage([400, 360]), 100);
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await browser.waitFor('location.hash === "#page=5&line=124"', 'the address one wheel step on', 5);
    const there = headlessFrame('page5-124', ['--frame', '200'], visit(PageFiveButton, '150 wheel -41\n'));
    await browser.reload();
    await browser.waitFor('document.body?.dataset.state === "running" && window.__probe.firstFrame > 0', 'the reload');
    await clickAt(Rest);
    await expectCanvas(there, [TextBox, StatusPage], 'reloaded');
    // The browser's own Back is out of reach in full screen: a reader leaves it first. (Chromium evicts a
    // page from its back-forward cache that left by way of full screen.)
    await browser.evaluate('document.fullscreenElement && document.exitFullscreen()');
    await browser.waitFor('!document.fullscreenElement', 'full screen left');
    await browser.evaluate('window.__kept = true');
    // The issue as text has no icon of its own.
    expected.push(/favicon\.ico/);
    await browser.navigate(`${server.url}issue.html`);
    await browser.waitFor('location.pathname.endsWith("issue.html")', 'the issue as text');
    await browser.traverse(-1);
    await browser.waitFor('document.body?.dataset.state === "running" && window.__probe?.firstFrame > 0', 'Back');
    const kept = await browser.evaluate('window.__kept === true');
    console.log(`Back: the page ${kept ? 'kept in the back-forward cache' : 'opened again at its address'}`);
    if (!kept) await clickAt(Rest);
    if (!kept && engine === 'chromium') fail('Back did not find the page in the back-forward cache');
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await expectCanvas(there, [TextBox, StatusPage], 'back');
});

step('a tune tab names its tune in the status window, and it sounds', async () => {
    await clickAt(TuneTwoTab);
    await expectCanvas(headlessFrame('tune2', ['--frame', '150'], visit(TuneTwoTab)), [StatusTune], 'tune 2');
    await expectSound('tune 2');
});

step('the speaker tab silences the output, and brings the tune back', async () => {
    // A tune control ignores clicks for 15 frames after the last.
    await sleep(500);
    await clickAt(MuteTab);
    await expectSilence('muted');
    await sleep(500);
    await clickAt(MuteTab);
    await expectSound('unmuted');
});

step('a hidden tab stops drawing and sound, and both come back', async () => {
    let hidden;
    await behindAnotherTab(0, async () => {
        if (Heard) await browser.waitFor('window.__probe.level().state === "suspended"', 'the sound suspended');
        // A frame the page had begun may still end.
        await sleep(200);
        hidden = inside(Ticker, await canvasPicture());
        await sleep(500);
        if (inside(Ticker, await canvasPicture()) !== hidden) fail('the ticker moved while hidden');
    });
    if (Heard) await browser.waitFor('window.__probe.level().state === "running"', 'the sound resumed');
    const deadline = Date.now() + 5000;
    while (inside(Ticker, await canvasPicture()) === hidden)
        if (Date.now() > deadline) fail('the ticker did not move again');
    await expectSound('shown again');
});

step('the X tab ends it: the closed screen, silence, and a way back', async () => {
    await clickAt(ExitTab);
    await browser.waitFor('document.body.dataset.state === "closed"', 'the closed screen');
    const closed = await browser.evaluate(`({
        notice: getComputedStyle(document.getElementById('closed')).display,
        screen: getComputedStyle(document.getElementById('screen')).display,
        text: document.getElementById('closed').innerText,
        sound: window.__probe.level().state,
        fullScreen: !!document.fullscreenElement })`);
    if (closed.notice !== 'flex' || closed.screen !== 'none' || !closed.text.includes('The issue is closed'))
        fail(`the closed screen: ${JSON.stringify(closed)}`);
    if (Heard) await browser.waitFor('window.__probe.level().state === "closed"', 'the sound closed');
    await browser.waitFor('!document.fullscreenElement', 'full screen left');
    const button = await browser.evaluate(`(({ x, y, width, height }) => [x + width / 2, y + height / 2])(
        document.getElementById('reopen').getBoundingClientRect())`);
    await browser.evaluate('window.__before = true');
    await browser.click(...button);
    await browser.waitFor('!window.__before', 'the page loaded again');
    await browser.waitFor('document.body?.dataset.state === "running" && window.__probe.firstFrame > 0',
        'the issue opened again');
});

step('hidden during the splash, the program stands still', async () => {
    // Longer than the splash's black start: had its clock gone on, the picture would come in at once.
    await behindAnotherTab(3.5);
    await expectSplashStillBlack('hidden for 3.5 s');
});

step('Escape skips the splash, makes no sound, and a fresh Escape ends it', async () => {
    // The pointer off the panel's points; a move is no gesture.
    await browser.mouse('mouseMoved', ...onPage(Rest));
    await browser.press(Keys.escape, 200);
    const deadline = Date.now() + 5000;
    while (!(await interfaceShown()))
        if (Date.now() > deadline) fail('the interface did not show after Escape');
    if (await browser.evaluate('document.body.dataset.state') !== 'running') fail('the first Escape ended it');
    if ((await level()).state !== 'none') fail('Escape, no gesture to a browser, started the sound');
    await browser.press(Keys.escape, 200);
    await browser.waitFor('document.body.dataset.state === "closed"', 'the closed screen after Escape');
});

step('opened behind another tab it waits; where no audio worklet runs, the older processor node plays', async () => {
    // As on a page served insecurely, or in an older browser.
    const identifier = await browser.addStartScript(
        "Object.defineProperty(BaseAudioContext.prototype, 'audioWorklet', { get: () => undefined });");
    // Opened in a tab behind another, it waits to be seen before its splash goes on.
    await behindAnotherTab(3.5, () => open(server.url));
    await browser.removeStartScript(identifier);
    await expectSplashStillBlack('opened behind another tab for 3.5 s');
    expected.push(/ScriptProcessorNode is deprecated/);
    await clickAt(Rest);
    await expectSound('through the processor node');
    await sleep(500);
    await clickAt(MuteTab);
    await expectSilence('muted, through the processor node');
});

// A host that cannot give the program, and what the page then shows and logs: the notice linking the issue
// as text, and the reason, the program asked for once.
const BrokenCases = [
    { serving: { missing: ['/vornalis.wasm'] }, reason: /vornalis\.wasm: 404/, what: 'a missing program' },
    { serving: { corrupt: ['/vornalis.wasm'] }, reason: /vornalis\.wasm: .*(CompileError|magic|expected)/i,
        what: 'a corrupt program' },
];

step('a page that cannot get or run the program says why, quietly, and links the issue as text', async () => {
    for (const { serving, reason, what } of BrokenCases) {
        const broken = await host(serving);
        try {
            expected.push(/404/, reason);
            const before = problems.length;
            await browser.navigate(broken.url);
            await browser.waitFor('document.body?.dataset.state === "failed"', `the page giving up on ${what}`);
            const notice = await browser.evaluate(`({ display: getComputedStyle(document.getElementById('failed')).display,
                link: document.querySelector('#failed a').getAttribute('href') })`);
            if (notice.display !== 'flex' || notice.link !== 'issue.html') fail(`${what}, the notice: ${JSON.stringify(notice)}`);
            if (!problems.slice(before).some((problem) => reason.test(problem)))
                fail(`${what}: no reason in the console, which had ${JSON.stringify(problems.slice(before))}`);
            if (broken.requests['/vornalis.wasm'] !== 1) fail(`${what} was asked for ${broken.requests['/vornalis.wasm']} times`);
        } finally {
            await browser.navigate('about:blank');
        }
    }
});

// The policy of a strict host: nothing but the page's own files. WebAssembly is compiled code, which a
// policy must let in by name, 'wasm-unsafe-eval': without it no browser runs the program.
const StrictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
const NoteRefusals = `window.__probeRecords = false; window.__refused = [];
    document.addEventListener('securitypolicyviolation', (event) => __refused.push(event.violatedDirective + ' ' + event.blockedURI));`;

// A browser of its own for the page under policy: what it reports, and what the policy refused.
async function underPolicy(policy, run) {
    const policed = await host({ csp: policy });
    const strict = await launch();
    const reported = [];
    try {
        await strict.watch((problem) => { if (!expected.some((pattern) => pattern.test(problem))) reported.push(problem); });
        await strict.addStartScript(NoteRefusals);
        if (engine === 'chromium') await strict.addStartScript(AnyWebGl());
        await strict.addStartScript(Probe);
        await strict.navigate(policed.url);
        await run(strict, reported);
    } finally {
        await strict.close();
    }
}

step(`under "${StrictPolicy}" the page runs whole: styled, nothing refused, the sound mixed in its worklet`, async () => {
    await underPolicy(StrictPolicy, async (strict, reported) => {
        await strict.waitFor('document.body?.dataset.state === "running" && window.__probe.firstFrame > 0', 'the first picture');
        await strict.click(400, 300);
        await strict.waitFor('WebAudio.node !== null', 'the audio worklet mixing');
        if (Heard) await strict.waitFor(`window.__probe.level().rms > ${Audible}`, 'the sound under the policy');
        await strict.wheel(400, 360, 100);
        const page = await strict.evaluate(`({ refused: window.__refused,
            styled: getComputedStyle(document.getElementById('closed')).display === 'none' &&
                getComputedStyle(canvas).visibility === 'visible' })`);
        if (page.refused.length > 0 || !page.styled || reported.length > 0)
            fail(`under the policy: ${JSON.stringify({ ...page, reported })}`);
    });
});

step(`under "default-src 'self'" alone the page says it cannot show the magazine, and the console why`, async () => {
    await underPolicy("default-src 'self'", async (strict, reported) => {
        await strict.waitFor('document.body?.dataset.state === "failed"', 'the page giving up');
        const refused = await strict.evaluate('window.__refused');
        if (!refused.every((refusal) => /wasm-eval|script-src/.test(refusal)))
            fail(`the policy refused more than the program's compiling: ${JSON.stringify(refused)}`);
        if (!reported.some((problem) => /vornalis\.wasm: /.test(problem))) fail(`no reason given: ${JSON.stringify(reported)}`);
    });
});

step('while the program loads, a progress line shows how far it has come', async () => {
    const slow = await host({ slow: true });
    try {
        await browser.evaluate('window.__before = true');
        await browser.navigate(slow.url);
        const part = await browser.waitFor(`!window.__before && document.body?.dataset.state === 'loading' &&
            getComputedStyle(document.getElementById('loading')).display === 'flex' &&
            document.getElementById('progress').value > 0 && document.getElementById('progress').value < 1 &&
            document.getElementById('progress').value`, 'the progress line part of the way');
        await browser.waitFor('document.body.dataset.state === "running" && window.__probe.firstFrame > 0', 'the first picture');
        console.log(`the progress line seen at ${Math.round(part * 100)} %`);
    } finally {
        await browser.navigate('about:blank');
    }
});

// The page's files, each with its compressed copies beside it for static hosts.
const PageFiles = ['index.html', 'page.css', 'page.js', 'vornalis.js', 'vornalis.wasm', 'vornalis-audio.js', 'issue.html'];

step("from a static host's compressed copies the page runs, each of its files fetched once", async () => {
    for (const name of PageFiles) {
        const file = readFileSync(join(webDir, name));
        if (!brotliDecompressSync(readFileSync(join(webDir, `${name}.br`))).equals(file)) fail(`${name}.br is not ${name}`);
        if (!gunzipSync(readFileSync(join(webDir, `${name}.gz`))).equals(file)) fail(`${name}.gz is not ${name}`);
    }
    const copies = readdirSync(webDir).filter((name) => /\.(br|gz)$/.test(name)).length;
    if (copies !== 2 * PageFiles.length) fail(`${copies} compressed copies for ${PageFiles.length} files`);
    const compressed = await host({ precompressed: true });
    try {
        await open(compressed.url);
        await clickAt(Rest);
        await browser.waitFor('WebAudio.node !== null', 'the audio worklet mixing');
        const asked = compressed.requests;
        const counts = ['/', '/page.css', '/page.js', '/vornalis.js', '/vornalis.wasm', '/vornalis-audio.js']
            .map((path) => `${path} ${asked[path]}`);
        if (counts.some((count) => !count.endsWith(' 1'))) fail(`the files were asked for: ${counts.join(', ')}`);
        if (!asked['/vornalis.wasm.br'] && !asked['/vornalis.wasm.gz']) fail('the program came uncompressed');
    } finally {
        await browser.navigate('about:blank');
    }
});

// What the page reports goes into problems.
function watch(target) {
    return target.watch((problem) => problems.push(problem));
}

// Hosts of the edition served otherwise, open until the test ends: a page may still ask them for its icon.
const hosts = [];
async function host(options) {
    const served = await serve(webDir, options);
    hosts.push(served);
    return served;
}

let failed = false;
try {
    server = await serve(webDir);
    browser = await launch();
    await watch(browser);
    await browser.addStartScript(Probe);
    if (engine === 'chromium') await browser.addStartScript(AnyWebGl());
    await setViewport(...Pages.plain.size);
    if (!Heard) console.log('Firefox here has no sound device: its sound and full screen are left to Chromium');
    for (const { name, run, heard } of steps) {
        if (heard && !Heard) {
            console.log(`left to Chromium: ${name}`);
            continue;
        }
        await run();
        const unexpected = problems.filter((problem) => !expected.some((pattern) => pattern.test(problem)));
        if (unexpected.length > 0) fail(`the page reported:\n  ${unexpected.join('\n  ')}`);
        console.log(`ok: ${name}`);
    }
} catch (error) {
    failed = true;
    console.log(`FAIL: ${error.message}`);
    // What the page showed then, for whoever looks into it.
    const shot = await browser?.screenshot().catch(() => undefined);
    if (shot) writeFileSync(join(work, 'failed.png'), shot);
    if (browser?.log && process.env.VERBOSE) console.log(browser.log);
} finally {
    await browser?.close();
    server?.close();
    for (const served of hosts) served.close();
    if (!failed) rmSync(work, { recursive: true, force: true });
    else console.log(`the pictures are in ${work}`);
}
process.exit(failed ? 1 : 0);
