// The web edition as the browser tests and the benchmark open it: its folder served on 127.0.0.1, and a
// probe put into the page before its own scripts that listens to what reaches the speakers and notes when
// each picture goes to the canvas.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const Types = {
    '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.png': 'image/png',
};

// Serves dir; resolves to the server, whose url is the edition's address and requests the count of each
// path asked for. Isolated, the page is cross-origin isolated, which gives it the finest clock; csp is the
// Content-Security-Policy of every answer; with precompressed, a file's .br or .gz copy goes where the
// browser takes it, as a static host sends it; slow sends the program in small parts, apart; the missing
// files are not found, the corrupt ones come as other bytes.
export function serve(dir, { isolated = false, csp = '', precompressed = false, slow = false, missing = [],
    corrupt = [] } = {}) {
    const requests = {};
    const server = createServer(async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        requests[path] = (requests[path] ?? 0) + 1;
        try {
            if (missing.includes(path)) throw new Error(`${path} is missing`);
            const file = join(dir, path === '/' ? 'index.html' : path);
            const headers = { 'Content-Type': Types[extname(path) || '.html'] ?? 'application/octet-stream' };
            if (isolated) {
                headers['Cross-Origin-Opener-Policy'] = 'same-origin';
                headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
            }
            if (csp) headers['Content-Security-Policy'] = csp;
            let body = await readFile(file);
            if (corrupt.includes(path)) body = Buffer.from(body.toString('base64'));
            const accepted = request.headers['accept-encoding'] ?? '';
            for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
                if (!precompressed || !accepted.includes(encoding)) continue;
                const packed = await readFile(file + suffix).catch(() => null);
                if (!packed) continue;
                body = packed;
                headers['Content-Encoding'] = encoding;
                headers.Vary = 'Accept-Encoding';
                requests[`${path}${suffix}`] = (requests[`${path}${suffix}`] ?? 0) + 1;
                break;
            }
            response.writeHead(200, headers);
            if (!slow || !path.endsWith('.wasm')) {
                response.end(body);
                return;
            }
            const Part = 64 << 10;
            for (let at = 0; at < body.length; at += Part) {
                response.write(body.subarray(at, at + Part));
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
            response.end();
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    server.requests = requests;
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        server.url = `http://127.0.0.1:${server.address().port}/`;
        resolve(server);
    }));
}

// window.__probe: every output connected to a context's speakers is listened to as well; level() is the
// RMS and the peak of the last 32768 frames they heard, and their context's state. The first output's left
// channel is recorded on the audio thread from where it connects, where the page runs audio worklets;
// recording(frames) is its first frames as base64 float32 once it has that many. A page set to record
// nothing (window.__probeRecords = false before the probe) has no recorder: it would be a worklet from a
// blob, which a strict policy refuses. firstFrame is the time
// of the first picture put on a canvas (or drawn by WebGL), from the start of the page's navigation.
export const Probe = `(() => {
    const probe = window.__probe = { outputs: [], recorded: [], firstFrame: 0 };
    const Recorder = "registerProcessor('probe-recorder', class extends AudioWorkletProcessor {" +
        "process([input]) { if (input[0]) this.port.postMessage(input[0].slice()); return true; } });";
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode) {
            const context = target.context;
            const ear = context.createAnalyser();
            ear.fftSize = 32768;
            connect.call(this, ear);
            probe.outputs.push(ear);
            if (probe.outputs.length === 1 && context.audioWorklet && window.__probeRecords !== false) {
                const source = this;
                const url = URL.createObjectURL(new Blob([Recorder], { type: 'text/javascript' }));
                context.audioWorklet.addModule(url).then(() => {
                    const recorder = new AudioWorkletNode(context, 'probe-recorder', { numberOfOutputs: 0 });
                    recorder.port.onmessage = (event) => { if (probe.recorded.length < 4096) probe.recorded.push(event.data); };
                    connect.call(source, recorder);
                });
            }
        }
        return connect.call(this, target, ...rest);
    };
    probe.recording = (frames) => {
        const blocks = probe.recorded.slice(0, Math.ceil(frames / 128));
        if (blocks.length * 128 < frames) return '';
        const all = new Float32Array(blocks.length * 128);
        blocks.forEach((block, i) => all.set(block, i * 128));
        const bytes = new Uint8Array(all.buffer, 0, frames * 4);
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
        return btoa(text);
    };
    probe.level = () => {
        const ear = probe.outputs[probe.outputs.length - 1];
        if (!ear) return { rms: 0, peak: 0, state: 'none' };
        const heard = new Float32Array(ear.fftSize);
        ear.getFloatTimeDomainData(heard);
        let sum = 0, peak = 0;
        for (const v of heard) { sum += v * v; peak = Math.max(peak, Math.abs(v)); }
        return { rms: Math.sqrt(sum / heard.length), peak, state: ear.context.state };
    };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (probe.firstFrame === 0) probe.firstFrame = performance.now();
        return put.apply(this, args);
    };
    const draw = WebGL2RenderingContext.prototype.drawArrays;
    WebGL2RenderingContext.prototype.drawArrays = function (...args) {
        if (probe.firstFrame === 0) probe.firstFrame = performance.now();
        return draw.apply(this, args);
    };
})();`;

// window.__clock: the page's animation frames and clocks in the test's hands, so that the program runs
// frame by frame as on the headless platform, its timer and time of day (from 12:00:00) advancing 1/60 s
// a frame and nowhere else. presents counts the program's Presents: each waits for an animation frame.
// run(n) lets frames go until the program has made n Presents and waits in the last.
export const FrameClock = `(() => {
    const clock = window.__clock = { presents: 0 };
    const start = Math.ceil(performance.now());
    const noon = new Date(2027, 0, 4, 12, 0, 0).getTime();
    let frames = 0;
    performance.now = () => start + frames * 1000 / 60;
    Date.now = () => noon + frames * 1000 / 60;
    let waiting = null;
    let requested = () => {};
    window.requestAnimationFrame = (callback) => {
        ++clock.presents;
        waiting = callback;
        requested();
        return clock.presents;
    };
    clock.run = async (presents) => {
        for (;;) {
            while (!waiting) await new Promise((resolve) => { requested = resolve; });
            if (clock.presents >= presents) return clock.presents;
            const callback = waiting;
            waiting = null;
            ++frames;
            callback(performance.now());
        }
    };
    // Key events the page has had, so that the test knows one arrived before it lets the next frame go.
    clock.keys = 0;
    for (const type of ['keydown', 'keyup']) window.addEventListener(type, () => { ++clock.keys; }, true);
})();`;

// WebGL even where it runs on the processor, as it does on a machine without a graphics processor, where
// the page would not use it: it cannot tell, so that the test sees the page's WebGL scaling. Only on pages
// of that port, where one is given.
export const AnyWebGl = (port = '') => `(() => {
    if ('${port}' && location.port !== '${port}') return;
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, options, ...rest) {
        if (kind === 'webgl2' && options) options = { ...options, failIfMajorPerformanceCaveat: false };
        return getContext.call(this, kind, options, ...rest);
    };
    const getExtension = WebGL2RenderingContext.prototype.getExtension;
    WebGL2RenderingContext.prototype.getExtension = function (name) {
        return name === 'WEBGL_debug_renderer_info' ? null : getExtension.call(this, name);
    };
})();`;
