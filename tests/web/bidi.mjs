// A small client of WebDriver BiDi over Firefox's remote agent: one headless Firefox, one tab, real input
// events, with the same calls as the DevTools client (cdp.mjs) so that a test runs in either engine.
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Session, sleep } from './session.mjs';

// Node has a WebSocket of its own from version 22; before, Debian's node-ws.
const WebSocketClient = globalThis.WebSocket ?? createRequire(import.meta.url)('ws');

// WebDriver's codes of the keys the tests press.
const KeyCodes = {
    Escape: '\uE00C', ArrowUp: '\uE013', ArrowDown: '\uE015', PageUp: '\uE00E', PageDown: '\uE00F', Home: '\uE011',
    End: '\uE010', ' ': ' ',
};

export class Firefox extends Session {
    static async launch(firefox, { width = 800, height = 600 } = {}) {
        const profile = mkdtempSync(join(tmpdir(), 'vornalis-firefox-'));
        // No first-run pages, no updates or telemetry, and sound that plays without a gesture for the
        // probe's own worklet is not wanted: the page's rules stay the browser's.
        writeFileSync(join(profile, 'user.js'), [
            'user_pref("browser.shell.checkDefaultBrowser", false);',
            'user_pref("browser.startup.homepage_override.mstone", "ignore");',
            'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
            'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
            'user_pref("app.update.disabledForTesting", true);',
            'user_pref("remote.prefs.recommended", true);',
            'user_pref("media.volume_scale", "0.0");',
            // Its pointer is a touch screen's, coarse and without hover, as (pointer: coarse) asks of a
            // phone: the desktop's fine pointer is Chromium's part of the test.
            'user_pref("ui.primaryPointerCapabilities", 1);',
            'user_pref("ui.allPointerCapabilities", 1);',
            '',
        ].join('\n'));
        const child = spawn(firefox, ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0',
            `--width=${width}`, `--height=${height}`, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
        let log = '';
        const address = await new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`Firefox did not start its remote agent\n${log}`)), 60000);
            child.stderr.on('data', (data) => {
                log += data;
                const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(log);
                if (found) {
                    clearTimeout(timer);
                    resolve(found[1]);
                }
            });
            child.on('exit', () => reject(new Error(`Firefox ended\n${log}`)));
        });
        const socket = new WebSocketClient(`${address}/session`);
        await new Promise((resolve, reject) => {
            socket.onopen = resolve;
            socket.onerror = () => reject(new Error(`no connection to ${address}`));
        });
        const browser = new Firefox(child, profile, socket);
        browser.log = log;
        child.stderr.on('data', (data) => { browser.log += data; });
        await browser.send('session.new', { capabilities: { alwaysMatch: { acceptInsecureCerts: true } } });
        const { contexts } = await browser.send('browsingContext.getTree', {});
        browser.context = contexts[0].context;
        await browser.send('session.subscribe', { events: ['log.entryAdded'] });
        await browser.setViewport(width, height);
        return browser;
    }

    constructor(child, profile, socket) {
        super('Firefox', child, profile);
        this.socket = socket;
        socket.onmessage = (event) =>
            this.receive(JSON.parse(event.data), (message) =>
                message.type === 'error' ? `${message.error}: ${message.message}` : undefined);
    }

    send(method, params = {}) {
        return this.command(method, (id) => this.socket.send(JSON.stringify({ id, method, params })));
    }

    // What the page reports, as text, to the callback: errors and warnings of its console and scripts.
    async watch(report) {
        this.listeners.push(({ method, params }) => {
            if (method === 'log.entryAdded' && ['error', 'warn'].includes(params.level))
                report(`${params.type} ${params.level}: ${params.text}`);
        });
    }

    navigate(url) {
        return this.send('browsingContext.navigate', { context: this.context, url, wait: 'none' });
    }

    reload() {
        return this.send('browsingContext.reload', { context: this.context, wait: 'none' });
    }

    traverse(delta) {
        return this.send('browsingContext.traverseHistory', { context: this.context, delta });
    }

    // The value of a JavaScript expression in the page, as JSON carries it; a promise is awaited.
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('script.evaluate', {
            expression: `(async () => JSON.stringify(await (${expression})))()`,
            target: { context: this.context }, awaitPromise: true, resultOwnership: 'none',
        });
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
        return result.type === 'string' ? JSON.parse(result.value) : undefined;
    }

    async waitFor(expression, what, seconds = 20) {
        const deadline = Date.now() + seconds * 1000;
        for (;;) {
            const value = await this.evaluate(expression).catch(() => undefined);
            if (value) return value;
            if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
            await sleep(50);
        }
    }

    // The page's size in CSS pixels and its device pixels to one.
    setViewport(width, height, ratio = 1) {
        return this.send('browsingContext.setViewport', {
            context: this.context, viewport: { width, height }, devicePixelRatio: ratio,
        });
    }

    async addStartScript(source) {
        const { script } = await this.send('script.addPreloadScript', { functionDeclaration: `() => { ${source} }` });
        return script;
    }

    removeStartScript(script) {
        return this.send('script.removePreloadScript', { script });
    }

    // Another tab in front of this one, and closing it.
    async openTab() {
        return (await this.send('browsingContext.create', { type: 'tab' })).context;
    }

    async closeTab(context) {
        await this.send('browsingContext.close', { context });
        await this.send('browsingContext.activate', { context: this.context });
    }

    actions(actions) {
        return this.send('input.performActions', { context: this.context, actions });
    }

    // mouseMoved, mousePressed or mouseReleased at x, y in CSS pixels of the page; the left button.
    mouse(type, x, y) {
        const step = { mouseMoved: [], mousePressed: [{ type: 'pointerDown', button: 0 }],
            mouseReleased: [{ type: 'pointerUp', button: 0 }] }[type];
        return this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
            actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, ...step] }]);
    }

    async click(x, y) {
        await this.mouse('mouseMoved', x, y);
        await this.mouse('mousePressed', x, y);
        await sleep(30);
        await this.mouse('mouseReleased', x, y);
    }

    // A wheel event of deltaY CSS pixels at x, y.
    wheel(x, y, deltaY) {
        return this.actions([{ type: 'wheel', id: 'wheel',
            actions: [{ type: 'scroll', x: Math.round(x), y: Math.round(y), deltaX: 0, deltaY: Math.round(deltaY) }] }]);
    }

    // Fingers on the page: each a list of [x, y] points it moves through, all at once, from a touch down
    // at the first to a lift at the last, the moves milliseconds apart.
    touch(paths, milliseconds = 20) {
        return this.actions(paths.map((path, finger) => ({
            type: 'pointer', id: `finger${finger}`, parameters: { pointerType: 'touch' },
            actions: [
                { type: 'pointerMove', x: Math.round(path[0][0]), y: Math.round(path[0][1]) },
                { type: 'pointerDown', button: 0 },
                ...path.slice(1).map(([x, y]) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y),
                    duration: milliseconds })),
                { type: 'pointerUp', button: 0 },
            ],
        })));
    }

    key(type, { key }) {
        return this.actions([{ type: 'key', id: 'keyboard',
            actions: [{ type: type === 'keyDown' ? 'keyDown' : 'keyUp', value: KeyCodes[key] ?? key }] }]);
    }

    async press(key, milliseconds = 100) {
        await this.key('keyDown', key);
        await sleep(milliseconds);
        await this.key('keyUp', key);
    }

    async screenshot() {
        const { data } = await this.send('browsingContext.captureScreenshot', { context: this.context });
        return Buffer.from(data, 'base64');
    }

    async close() {
        await this.end(this.send('browser.close', {}));
        this.socket.close?.();
    }
}
