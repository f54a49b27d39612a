// The web edition as the browser tests and the benchmark open it: its folder served on 127.0.0.1, and a
// probe put into the page before its own scripts that listens to what reaches the speakers and notes when
// each picture goes to the canvas.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const Types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.png': 'image/png',
};

// Serves dir; resolves to the server, whose url is the edition's address. Isolated, the page is
// cross-origin isolated, which gives it the finest clock; the missing files are not found.
export function serve(dir, { isolated = false, missing = [] } = {}) {
    const server = createServer(async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        try {
            if (missing.includes(path)) throw new Error(`${path} is missing`);
            const body = await readFile(join(dir, path === '/' ? 'index.html' : path));
            const headers = { 'Content-Type': Types[extname(path) || '.html'] ?? 'application/octet-stream' };
            if (isolated) {
                headers['Cross-Origin-Opener-Policy'] = 'same-origin';
                headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
            }
            response.writeHead(200, headers);
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        server.url = `http://127.0.0.1:${server.address().port}/`;
        resolve(server);
    }));
}

// window.__probe: every output connected to a context's speakers is listened to as well; level() is the
// RMS and the peak of the last 32768 frames they heard, and their context's state. firstFrame is the time
// of the first picture put on a canvas, from the start of the page's navigation.
export const Probe = `(() => {
    const probe = window.__probe = { outputs: [], firstFrame: 0 };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode) {
            const ear = target.context.createAnalyser();
            ear.fftSize = 32768;
            connect.call(this, ear);
            probe.outputs.push(ear);
        }
        return connect.call(this, target, ...rest);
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
})();`;
