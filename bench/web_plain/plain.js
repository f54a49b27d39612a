// The naive page bench/web_cost.mjs holds the web edition against: an 800 x 600 canvas that the browser
// enlarges to the window with nearest pixels, and a whole ImageData put on it every frame.
'use strict';
const canvas = document.getElementById('canvas');
const context = canvas.getContext('2d', { alpha: false });
const image = new ImageData(800, 600);
const words = new Uint32Array(image.data.buffer).fill(0xff402010);

function place() {
    const scale = Math.min(innerWidth / 800, innerHeight / 600);
    canvas.style.width = `${800 * scale}px`;
    canvas.style.height = `${600 * scale}px`;
    canvas.style.left = `${(innerWidth - 800 * scale) / 2}px`;
    canvas.style.top = `${(innerHeight - 600 * scale) / 2}px`;
}

// A line that moves, so that each frame differs from the last.
let frame = 0;
function draw() {
    words.fill(0xff402010, (frame % 600) * 800, (frame % 600 + 1) * 800);
    ++frame;
    words.fill(0xffffffff, (frame % 600) * 800, (frame % 600 + 1) * 800);
    context.putImageData(image, 0, 0);
    requestAnimationFrame(draw);
}

addEventListener('resize', place);
place();
requestAnimationFrame(draw);
