// The sound's output on the audio thread. Given the program's compiled module, it mixes the tune here, in an
// instance of the program of its own of which only the tune player runs (web_audio.cpp): the page sends the
// tune to play, and gets back the channels' levels as they are played. Without it, or where it fails, it
// says so and the page mixes for another output.
'use strict';

class Output extends AudioWorkletProcessor {
    constructor(options) {
        super();
        const given = options.processorOptions;
        this.failed = false;
        // The levels last sent: note and volume of each channel.
        this.heard = new Int32Array(0);
        try {
            this.open(given);
        } catch (error) {
            this.fail(error);
        }
        this.port.onmessage = (event) => {
            if (this.failed) return;
            const [module, size, gain] = event.data.tune;
            this.call(() => this.play(module, size, gain));
        };
    }

    // The program's imports are the page's; the player needs only the memory copy and growth, and any other
    // that it calls is a fault that ends the mixing here.
    open({ program, entries, copy, grow }) {
        const imports = {};
        let memory = null;
        for (const { module, name, kind } of WebAssembly.Module.imports(program)) {
            if (kind !== 'function') throw new Error(`the program imports a ${kind}`);
            imports[module] ??= {};
            imports[module][name] = () => { throw new Error(`the player called the page's ${module}.${name}`); };
        }
        imports[copy[0]][copy[1]] = (to, from, count) => { this.bytes.copyWithin(to, from, from + count); };
        imports[grow[0]][grow[1]] = (bytes) => {
            try {
                memory.grow(Math.ceil((bytes - memory.buffer.byteLength) / 65536));
                return 1;
            } catch {
                return 0;
            }
        };
        const instance = new WebAssembly.Instance(program, imports);
        const exports = Object.values(instance.exports);
        memory = exports.find((value) => value instanceof WebAssembly.Memory);
        const table = exports.find((value) => value instanceof WebAssembly.Table);
        this.memory = memory;
        [this.play, this.mix, this.levels, this.levelTable] = entries.map((entry) => table.get(entry));
        this.levelsAt = this.levelTable();
    }

    get bytes() {
        return new Uint8Array(this.memory.buffer);
    }

    fail(error) {
        this.failed = true;
        this.port.postMessage({ failed: String(error && error.message ? error.message : error) });
    }

    call(run) {
        try {
            return run();
        } catch (error) {
            this.fail(error);
            return undefined;
        }
    }

    process(inputs, outputs) {
        const [left, right] = outputs[0];
        if (this.failed) return true;
        const frames = left.length;
        const at = this.call(() => this.mix(frames));
        if (at === undefined) return true;
        const mixed = new Float32Array(this.memory.buffer, at, 2 * frames);
        left.set(mixed.subarray(0, frames));
        right.set(mixed.subarray(frames));
        // The levels change with each tick of the tune: sent when they do.
        const count = this.levels();
        const levels = new Int32Array(this.memory.buffer, this.levelsAt, 2 * count);
        if (levels.length !== this.heard.length || levels.some((value, i) => value !== this.heard[i])) {
            this.heard = levels.slice();
            this.port.postMessage({ levels: this.heard });
        }
        return true;
    }
}

registerProcessor('vornalis-output', Output);
