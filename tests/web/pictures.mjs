// Pictures as the tests compare them: PNG files (the headless frames, Chromium's screenshots) and the 24-bit
// BMP the build paints, decoded to 0xRRGGBB words row by row from the top.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export class Picture {
    constructor(width, height, pixels = new Uint32Array(width * height)) {
        this.width = width;
        this.height = height;
        this.pixels = pixels;
    }

    at(x, y) {
        return this.pixels[x + y * this.width];
    }

    crop(x, y, width, height) {
        const picture = new Picture(width, height);
        for (let row = 0; row < height; ++row)
            picture.pixels.set(this.pixels.subarray(x + (y + row) * this.width, x + width + (y + row) * this.width), row * width);
        return picture;
    }

    // The rectangle's pixels as one string, for comparing regions.
    region(x, y, width, height) {
        const rows = [];
        for (let row = y; row < y + height; ++row)
            rows.push(Buffer.from(this.pixels.buffer, (x + row * this.width) * 4, width * 4).toString('hex'));
        return rows.join('\n');
    }
}

export function hex(pixel) {
    return pixel.toString(16).padStart(6, '0');
}

// 8-bit RGB or RGBA, not interlaced: what libpng and Chromium write.
export function decodePng(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            channels = { 2: 3, 6: 4 }[colour];
            if (depth !== 8 || !channels || interlace !== 0) throw new Error(`PNG of depth ${depth}, colour ${colour}`);
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? rows[y * stride + i - channels] : 0;
            const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
            let predicted = 0;
            if (filter === 1) predicted = left;
            else if (filter === 2) predicted = up;
            else if (filter === 3) predicted = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
                predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
            }
            rows[y * stride + i] = (line[i] + predicted) & 0xff;
        }
    }
    const picture = new Picture(width, height);
    for (let i = 0; i < width * height; ++i)
        picture.pixels[i] = rows[i * channels] << 16 | rows[i * channels + 1] << 8 | rows[i * channels + 2];
    return picture;
}

// Uncompressed 24-bit, each row padded to four bytes; from the bottom unless the height is negative.
export function decodeBmp(bytes) {
    if (bytes.toString('latin1', 0, 2) !== 'BM' || bytes.readUInt16LE(28) !== 24) throw new Error('not a 24-bit BMP file');
    const offset = bytes.readUInt32LE(10);
    const width = bytes.readInt32LE(18);
    const height = Math.abs(bytes.readInt32LE(22));
    const bottomUp = bytes.readInt32LE(22) > 0;
    const stride = (width * 3 + 3) & ~3;
    const picture = new Picture(width, height);
    for (let y = 0; y < height; ++y) {
        const row = offset + (bottomUp ? height - 1 - y : y) * stride;
        for (let x = 0; x < width; ++x) {
            const at = row + x * 3;
            picture.pixels[x + y * width] = bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at];
        }
    }
    return picture;
}

export function readPicture(path) {
    const bytes = readFileSync(path);
    return path.endsWith('.bmp') ? decodeBmp(bytes) : decodePng(bytes);
}
