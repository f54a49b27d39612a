// A small client of the DevTools protocol over Chromium's debugging pipe: one headless browser, one page,
// real input events, with the same calls as the WebDriver BiDi client (bidi.mjs) so that a test runs in
// either engine. Messages on the pipe are JSON texts each ended by a NUL byte.
import { spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Session, sleep } from './session.mjs';

export class Browser extends Session {
    static async launch(chromium, { width = 800, height = 600, flags = [] } = {}) {
        const profile = mkdtempSync(join(tmpdir(), 'vornalis-chromium-'));
        // Root cannot run it sandboxed; a profile of its own keeps it apart from any other Chromium. Without a
        // graphics processor, WebGL runs on the processor (SwiftShader), as it may for a trusted page.
        const child = spawn(chromium, [
            '--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe', '--no-first-run',
            '--no-default-browser-check', '--mute-audio', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`,
            ...flags,
            `--window-size=${width},${height}`, 'about:blank',
        ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
        const browser = new Browser(child, profile);
        const { targetInfos } = await browser.send('Target.getTargets');
        const page = targetInfos.find((target) => target.type === 'page');
        const { sessionId } = await browser.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
        browser.session = sessionId;
        return browser;
    }

    constructor(child, profile) {
        super('Chromium', child, profile);
        child.stderr.on('data', (data) => { this.log += data; });
        let buffered = Buffer.alloc(0);
        child.stdio[4].on('data', (data) => {
            buffered = Buffer.concat([buffered, data]);
            for (let end; (end = buffered.indexOf(0)) >= 0; buffered = buffered.subarray(end + 1))
                this.receive(JSON.parse(buffered.subarray(0, end).toString('utf8')), (message) => message.error?.message);
        });
    }

    // A command to the page once it is attached; with toBrowser, to the browser itself.
    send(method, params = {}, toBrowser = false) {
        return this.command(method, (id) => {
            const message = { id, method, params };
            if (this.session && !toBrowser) message.sessionId = this.session;
            this.child.stdio[3].write(JSON.stringify(message) + '\0');
        });
    }

    // The next event of that name whose parameters pass the test.
    event(method, test = () => true) {
        return new Promise((resolve) => {
            const listener = (message) => {
                if (message.method !== method || !test(message.params)) return;
                this.listeners.splice(this.listeners.indexOf(listener), 1);
                resolve(message.params);
            };
            this.listeners.push(listener);
        });
    }

    // The value of a JavaScript expression in the page; a promise is awaited.
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
            expression, awaitPromise: true, returnByValue: true,
        });
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        return result.value;
    }

    // Polls the expression until it is truthy, and returns its value; fails after the time is up.
    async waitFor(expression, what, seconds = 20) {
        const deadline = Date.now() + seconds * 1000;
        for (;;) {
            const value = await this.evaluate(expression);
            if (value) return value;
            if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
            await sleep(50);
        }
    }

    // What the page reports, as text, to the callback: exceptions, and errors and warnings of its console
    // and of the browser about it.
    async watch(report) {
        this.listeners.push(({ method, params }) => {
            if (method === 'Runtime.exceptionThrown')
                report(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
            if (method === 'Runtime.consoleAPICalled' && ['error', 'warning', 'assert'].includes(params.type))
                report(`console.${params.type}: ${params.args.map((arg) => arg.value ?? arg.description).join(' ')}`);
            if (method === 'Log.entryAdded' && ['error', 'warning'].includes(params.entry.level))
                report(`${params.entry.source} ${params.entry.level}: ${params.entry.text} ${params.entry.url ?? ''}`);
        });
        await this.send('Page.enable');
        await this.send('Runtime.enable');
        await this.send('Log.enable');
    }

    navigate(url) {
        return this.send('Page.navigate', { url });
    }

    reload() {
        return this.send('Page.reload');
    }

    // Back (-1) or forward in the tab's history.
    async traverse(delta) {
        const { currentIndex, entries } = await this.send('Page.getNavigationHistory');
        return this.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex + delta].id });
    }

    // The page's size in CSS pixels and its device pixels to one; on a phone (mobile), touch as its pointer.
    async setViewport(width, height, ratio = 1, mobile = false) {
        await this.send('Emulation.setTouchEmulationEnabled', { enabled: mobile, maxTouchPoints: mobile ? 5 : 1 });
        return this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile });
    }

    async addStartScript(source) {
        return (await this.send('Page.addScriptToEvaluateOnNewDocument', { source })).identifier;
    }

    removeStartScript(identifier) {
        return this.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
    }

    // Another tab in front of this one, and closing it.
    async openTab() {
        return (await this.send('Target.createTarget', { url: 'about:blank' }, true)).targetId;
    }

    closeTab(targetId) {
        return this.send('Target.closeTarget', { targetId }, true);
    }

    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }

    // Fingers on the page: each a list of [x, y] points it moves through, all at once, from a touch down at
    // the first to a lift at the last, the moves milliseconds apart.
    async touch(paths, milliseconds = 20) {
        const at = (step) => paths.map((path, id) => {
            const [x, y] = path[Math.min(step, path.length - 1)];
            return { x, y, id };
        });
        await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
        const steps = Math.max(...paths.map((path) => path.length));
        for (let step = 1; step < steps; ++step) {
            await sleep(milliseconds);
            await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step) });
        }
        await sleep(milliseconds);
        await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }

    // mouseMoved, mousePressed or mouseReleased at x, y in CSS pixels of the page; the left button.
    mouse(type, x, y) {
        const button = type === 'mouseMoved' ? 'none' : 'left';
        return this.send('Input.dispatchMouseEvent', { type, x, y, button, clickCount: button === 'left' ? 1 : 0 });
    }

    async click(x, y) {
        await this.mouse('mouseMoved', x, y);
        await this.mouse('mousePressed', x, y);
        await sleep(30);
        await this.mouse('mouseReleased', x, y);
    }

    wheel(x, y, deltaY) {
        return this.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x, y, deltaX: 0, deltaY });
    }

    // A key by its DOM name and code, with its Windows virtual-key code.
    key(type, { key, code, virtualKey }) {
        return this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: virtualKey });
    }

    async press(key, milliseconds = 100) {
        await this.key('keyDown', key);
        await sleep(milliseconds);
        await this.key('keyUp', key);
    }

    async close() {
        await this.end(this.send('Browser.close', {}, true));
    }
}
