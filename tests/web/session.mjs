// What the DevTools client (cdp.mjs) and the WebDriver BiDi client (bidi.mjs) share: a browser process, its
// numbered commands and their answers, its events, and its end. A client writes its commands in its own
// protocol and says how an answer tells a failure.
import { rmSync } from 'node:fs';

export function sleep(milliseconds) {
    return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

export class Session {
    constructor(name, child, profile) {
        this.name = name;
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        this.log = '';
        this.exited = new Promise((resolve) => child.on('exit', resolve));
        child.on('exit', () => {
            for (const { reject } of this.pending.values()) reject(new Error(`${name} ended\n${this.log}`));
            this.pending.clear();
        });
    }

    // An answer to a command, or an event for the listeners; failure(message) is the protocol's text of a
    // failed command's answer, or nothing.
    receive(message, failure) {
        if (message.id === undefined) {
            for (const listener of this.listeners) listener(message);
            return;
        }
        const waiting = this.pending.get(message.id);
        this.pending.delete(message.id);
        const failed = failure(message);
        if (failed) waiting.reject(new Error(`${waiting.method}: ${failed}`));
        else waiting.resolve(message.result);
    }

    // The answer's result of the command with the next number, which write(id) sends.
    command(method, write) {
        const id = this.nextId++;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            write(id);
        });
    }

    // Ends the browser after the close command sent, by force if it has not ended in 5 s, and removes its
    // profile.
    async end(closing) {
        closing.catch(() => {});
        const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
        await this.exited;
        clearTimeout(timer);
        rmSync(this.profile, { recursive: true, force: true });
    }
}
