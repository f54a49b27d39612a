// The page's side of the web platform: the canvas, the animation frames, the sound output and the
// browser's rules (sound and full screen only after a gesture, a hidden tab silent).
mergeInto(LibraryManager.library, {
    $WebPage: {
        canvas: null,
        context: null,
        image: null,
        askedFullScreen: false,
        listeners: [],

        listen: function(target, type, handler, options) {
            target.addEventListener(type, handler, options);
            WebPage.listeners.push([target, type, handler, options]);
        },

        // The first gesture the browser lets start sound opens the output; the first click also asks for
        // full screen. Escape is no gesture to a browser, and a touch is one only when the finger lifts.
        onGesture: function(event) {
            if (navigator.userActivation && !navigator.userActivation.isActive) return;
            WebAudio.start();
            if (event.type === 'keydown' || WebPage.askedFullScreen) return;
            WebPage.askedFullScreen = true;
            var root = document.documentElement;
            if (root.requestFullscreen && !document.fullscreenElement)
                root.requestFullscreen({ navigationUI: 'hide' }).catch(function() {});
        },

        // A wheel's turn as mouse notches: a notch is 3 lines, or 100 pixels as Chromium and Firefox scroll
        // a page by one; a touchpad's many small deltas add up alike. Read in that order, Firefox tells a
        // mouse's lines from a touchpad's pixels.
        onWheel: function(event) {
            event.preventDefault();
            var mode = event.deltaMode;
            var delta = event.deltaY;
            _WebWheelBy(mode === 1 ? delta / 3 : mode === 2 ? Math.sign(delta) : delta / 100);
        },

        // A finger is the pointer as a touch page has it: a tap clicks where it touched, a drag scrolls the
        // text with it, a finger held still holds the button (to drag the thumb); two fingers are the
        // browser's, to zoom.
        touch: null,
        onTouchDown: function(event) {
            if (event.pointerType !== 'touch') return;
            event.preventDefault();
            if (WebPage.touch) {
                WebPage.endTouch(false);
                return;
            }
            var touch = WebPage.touch = { id: event.pointerId, x: event.clientX, y: event.clientY,
                fromX: event.clientX, fromY: event.clientY, way: 'waiting' };
            touch.timer = setTimeout(function() {
                if (touch.way !== 'waiting') return;
                touch.way = 'holding';
                _WebTouchPointer(touch.x, touch.y, 1);
            }, 500);
        },
        onTouchMove: function(event) {
            var touch = WebPage.touch;
            if (!touch || event.pointerId !== touch.id) return;
            var y = touch.y;
            touch.x = event.clientX;
            touch.y = event.clientY;
            // Past a few pixels a finger that moves drags.
            if (touch.way === 'waiting' && Math.hypot(touch.x - touch.fromX, touch.y - touch.fromY) > 10) {
                touch.way = 'dragging';
                y = touch.fromY;
            }
            if (touch.way === 'dragging') _WebPanBy(touch.y - y);
            if (touch.way === 'holding') _WebTouchPointer(touch.x, touch.y, 1);
        },
        onTouchUp: function(event) {
            var touch = WebPage.touch;
            if (touch && event.pointerId === touch.id) WebPage.endTouch(event.type === 'pointerup');
        },
        // A lifted finger that neither dragged nor held is a tap; one the browser took (to zoom) is nothing.
        endTouch: function(lifted) {
            var touch = WebPage.touch;
            clearTimeout(touch.timer);
            if (touch.way === 'holding') _WebTouchPointer(touch.x, touch.y, 0);
            if (touch.way === 'waiting' && lifted) _WebTouchPointer(touch.fromX, touch.fromY, 2);
            WebPage.touch = null;
        },

        // The program has ended: the page lets go of the sound, the input and full screen.
        close: function() {
            WebPage.listeners.forEach(function(listener) {
                listener[0].removeEventListener(listener[1], listener[2], listener[3]);
            });
            WebPage.listeners = [];
            WebAudio.stop();
            if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
        },
    },

    // The sound's output: an audio worklet (vornalis-audio.js) that mixes the tune itself, in its own
    // instance of the program; where none runs, or it fails, the older processor node, for which the page
    // mixes.
    $WebAudio__deps: ['emscripten_memcpy_big', 'emscripten_resize_heap'],
    $WebAudio: {
        context: null,
        node: null,
        stopped: false,
        // The program as compiled, which the worklet instantiates again, and what it imports.
        program: null,
        imports: null,
        // The channels' levels the worklet last played, note and volume each, as an Int32Array.
        heard: null,

        start: function() {
            var context = WebAudio.context;
            // A context the browser held back or interrupted runs again on the next gesture.
            if (context) {
                if (context.state !== 'running' && context.state !== 'closed' && !document.hidden)
                    context.resume().catch(function() {});
                return;
            }
            if (WebAudio.stopped || typeof AudioContext === 'undefined') return;
            try {
                context = new AudioContext({ latencyHint: 'interactive', sampleRate: _WebAudioRate() });
            } catch (error) {
                return;
            }
            WebAudio.context = context;
            if (!context.audioWorklet || !WebAudio.program) {
                WebAudio.useScriptProcessor();
                return;
            }
            context.audioWorklet.addModule(new URL('vornalis-audio.js', WebFiles).href).then(function() {
                if (WebAudio.stopped) return;
                var at = _WebAudioEntries() >> 2;
                // The two imports the player calls, by their names in this build.
                var named = function(wanted) {
                    for (var module in WebAudio.imports)
                        for (var name in WebAudio.imports[module])
                            if (WebAudio.imports[module][name] === wanted) return [module, name];
                    return ['', ''];
                };
                var node = new AudioWorkletNode(context, 'vornalis-output', {
                    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                    processorOptions: {
                        program: WebAudio.program, entries: Array.from(HEAPU32.subarray(at, at + 4)),
                        copy: named(_emscripten_memcpy_big), grow: named(_emscripten_resize_heap),
                    },
                });
                node.port.onmessage = function(event) {
                    if (event.data.levels) {
                        WebAudio.heard = event.data.levels;
                    } else if (event.data.failed !== undefined && WebAudio.node === node) {
                        console.warn('the audio worklet cannot mix (' + event.data.failed + '): the page mixes');
                        node.disconnect();
                        WebAudio.node = null;
                        WebAudio.useScriptProcessor();
                    }
                };
                WebAudio.node = node;
                _WebAudioOpened(1);
                WebAudio.play(node);
            }, function(error) {
                console.warn('no audio worklet (' + error + '): the page mixes');
                if (!WebAudio.stopped) WebAudio.useScriptProcessor();
            });
        },

        // Where no audio worklet runs (an insecure page, an old browser), the older processor node mixes on
        // the page's thread.
        useScriptProcessor: function() {
            var node = WebAudio.context.createScriptProcessor(4096, 0, 2);
            node.onaudioprocess = function(event) {
                var output = event.outputBuffer;
                var frames = output.length;
                var at = _WebMixAudio(frames) >> 2;
                output.getChannelData(0).set(HEAPF32.subarray(at, at + frames));
                output.getChannelData(1).set(HEAPF32.subarray(at + frames, at + 2 * frames));
            };
            _WebAudioOpened(0);
            WebAudio.play(node);
        },

        play: function(node) {
            node.connect(WebAudio.context.destination);
            if (WebAudio.listening) return;
            WebAudio.listening = true;
            WebPage.listen(document, 'visibilitychange', function() {
                if (document.hidden) WebAudio.context.suspend().catch(function() {});
                else WebAudio.context.resume().catch(function() {});
            });
            // A page kept for Back must not be woken by its sound.
            WebPage.listen(window, 'pagehide', function() { WebAudio.context.suspend().catch(function() {}); });
            if (document.hidden) WebAudio.context.suspend().catch(function() {});
        },

        stop: function() {
            WebAudio.stopped = true;
            if (WebAudio.context) WebAudio.context.close().catch(function() {});
        },
    },

    // The picture scaled on the page's graphics processor, as the desktop program's Scaler scales it: in two
    // passes, across into a texture of the picture's rows at the output's width, then down onto the canvas,
    // each output byte the weighted sum of the bytes it covers in 256ths, plus 128, over 256, in whole
    // numbers, with the Scaler's own weights (web_window.cpp sends them). Only the changed picture rows go
    // up, and only the output they reach is drawn again.
    $WebGl: {
        gl: null,
        vertex: '#version 300 es\nvoid main() {\n' +
            '    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);\n}\n',
        // from: the picture or the widened rows; weights: of each output pixel (x), its first source pixel in
        // row 0, then its weights, 0 after its last; flip: the output's rows counted from the top.
        fragment: function(across) {
            return '#version 300 es\nprecision highp float;\nprecision highp int;\n' +
                'uniform highp sampler2D from;\nuniform highp usampler2D weights;\nuniform int taps;\n' +
                'uniform int height;\nout vec4 colour;\nvoid main() {\n' +
                '    ivec2 at = ivec2(gl_FragCoord.xy);\n' +
                (across ? '    int out_ = at.x;\n' : '    at.y = height - 1 - at.y;\n    int out_ = at.y;\n') +
                '    int first = int(texelFetch(weights, ivec2(out_, 0), 0).r);\n' +
                '    uvec4 sum = uvec4(128u);\n' +
                '    for (int k = 1; k <= taps; ++k) {\n' +
                '        uint weight = texelFetch(weights, ivec2(out_, k), 0).r;\n' +
                '        if (weight == 0u) break;\n' +
                (across ? '        ivec2 source = ivec2(first + k - 1, at.y);\n'
                        : '        ivec2 source = ivec2(at.x, first + k - 1);\n') +
                '        sum += uvec4(round(texelFetch(from, source, 0) * 255.0)) * weight;\n' +
                '    }\n' +
                '    colour = vec4(sum >> 8u) / 255.0;\n}\n';
        },

        // A WebGL 2 context on the canvas that compiles the two passes, or null. Not where WebGL runs on the
        // processor (a machine without a graphics processor, a blocked driver): there it costs several
        // times what the canvas does (bench/web_cost.mjs).
        open: function(canvas, width, height) {
            var gl = canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false,
                premultipliedAlpha: false, preserveDrawingBuffer: true, failIfMajorPerformanceCaveat: true });
            if (!gl) return null;
            // Chromium lets a trusted page have WebGL on the processor all the same: known by its name.
            var named = gl.getExtension('WEBGL_debug_renderer_info');
            var renderer = named ? String(gl.getParameter(named.UNMASKED_RENDERER_WEBGL)) : '';
            if (/SwiftShader|llvmpipe|softpipe|software/i.test(renderer)) {
                var lose = gl.getExtension('WEBGL_lose_context');
                if (lose) lose.loseContext();
                return null;
            }
            WebGl.gl = gl;
            WebGl.pictureWidth = width;
            WebGl.pictureHeight = height;
            if (!WebGl.make()) {
                WebGl.gl = null;
                return null;
            }
            return gl;
        },

        program: function(across) {
            var gl = WebGl.gl;
            var program = gl.createProgram();
            [[gl.VERTEX_SHADER, WebGl.vertex], [gl.FRAGMENT_SHADER, WebGl.fragment(across)]].forEach(function(part) {
                var shader = gl.createShader(part[0]);
                gl.shaderSource(shader, part[1]);
                gl.compileShader(shader);
                gl.attachShader(program, shader);
            });
            gl.linkProgram(program);
            if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
            program.from = gl.getUniformLocation(program, 'from');
            program.weights = gl.getUniformLocation(program, 'weights');
            program.taps = gl.getUniformLocation(program, 'taps');
            program.height = gl.getUniformLocation(program, 'height');
            return program;
        },

        texture: function(unit) {
            var gl = WebGl.gl;
            var texture = gl.createTexture();
            gl.activeTexture(gl.TEXTURE0 + unit);
            gl.bindTexture(gl.TEXTURE_2D, texture);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
            return texture;
        },

        // The passes and the picture's texture, afresh where the context was lost; false where they fail.
        make: function() {
            var gl = WebGl.gl;
            WebGl.across = WebGl.program(true);
            WebGl.down = WebGl.program(false);
            if (!WebGl.across || !WebGl.down) return false;
            // Units 0 and 1: the picture and the widened rows; 2 and 3: the weights across and down.
            WebGl.picture = WebGl.texture(0);
            gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, WebGl.pictureWidth, WebGl.pictureHeight);
            gl.pixelStorei(gl.UNPACK_ROW_LENGTH, WebGl.pictureWidth);
            gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
            WebGl.frame = gl.createFramebuffer();
            gl.enable(gl.SCISSOR_TEST);
            gl.bindVertexArray(gl.createVertexArray());
            WebGl.placed = null;
            return gl.getError() === gl.NO_ERROR;
        },

        // The output of width x height and the weights of its columns and rows, each table taps + 1 rows of
        // 16-bit words, one word an output pixel.
        place: function(columns, columnTaps, rows, rowTaps, width, height) {
            var gl = WebGl.gl;
            if (WebGl.placed) [WebGl.widened, WebGl.placed.columns, WebGl.placed.rows].forEach(gl.deleteTexture, gl);
            WebGl.widened = WebGl.texture(1);
            gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, width, WebGl.pictureHeight);
            gl.bindFramebuffer(gl.FRAMEBUFFER, WebGl.frame);
            gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, WebGl.widened, 0);
            var table = function(unit, at, taps, size) {
                var texture = WebGl.texture(unit);
                gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
                gl.pixelStorei(gl.UNPACK_ALIGNMENT, 2);
                gl.texImage2D(gl.TEXTURE_2D, 0, gl.R16UI, size, taps + 1, 0, gl.RED_INTEGER, gl.UNSIGNED_SHORT,
                    HEAPU16.subarray(at >> 1, (at >> 1) + size * (taps + 1)));
                gl.pixelStorei(gl.UNPACK_ROW_LENGTH, WebGl.pictureWidth);
                gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
                return texture;
            };
            WebGl.placed = { columns: table(2, columns, columnTaps, width), rows: table(3, rows, rowTaps, height),
                columnTaps: columnTaps, rowTaps: rowTaps, width: width, height: height };
        },

        // Picture rows top..bottom, columns left..right, changed, from rgba (the picture in the canvas's
        // order); the output they reach, rows outTop..outBottom, columns outLeft..outRight.
        band: function(rgba, top, bottom, left, right, outTop, outBottom, outLeft, outRight) {
            var gl = WebGl.gl;
            var placed = WebGl.placed;
            gl.activeTexture(gl.TEXTURE0);
            gl.bindTexture(gl.TEXTURE_2D, WebGl.picture);
            gl.texSubImage2D(gl.TEXTURE_2D, 0, left, top, right - left + 1, bottom - top + 1, gl.RGBA, gl.UNSIGNED_BYTE,
                HEAPU8, rgba + 4 * (top * WebGl.pictureWidth + left));
            var pass = function(program, unit, weights, taps, height) {
                gl.useProgram(program);
                gl.uniform1i(program.from, unit);
                gl.uniform1i(program.weights, weights);
                gl.uniform1i(program.taps, taps);
                gl.uniform1i(program.height, height);
                gl.drawArrays(gl.TRIANGLES, 0, 3);
            };
            gl.bindFramebuffer(gl.FRAMEBUFFER, WebGl.frame);
            gl.viewport(0, 0, placed.width, WebGl.pictureHeight);
            gl.scissor(outLeft, top, outRight - outLeft + 1, bottom - top + 1);
            pass(WebGl.across, 0, 2, placed.columnTaps, WebGl.pictureHeight);
            gl.bindFramebuffer(gl.FRAMEBUFFER, null);
            gl.viewport(0, 0, placed.width, placed.height);
            gl.scissor(outLeft, placed.height - 1 - outBottom, outRight - outLeft + 1, outBottom - outTop + 1);
            pass(WebGl.down, 1, 3, placed.rowTaps, placed.height);
        },
    },

    WebSendTune__deps: ['$WebAudio'],
    WebSendTune: function(module, size, gain) {
        if (WebAudio.node) WebAudio.node.port.postMessage({ tune: [module, size, gain] });
    },

    WebHeardLevels__deps: ['$WebAudio'],
    WebHeardLevels: function(pairs, most) {
        if (!WebAudio.heard) return 0;
        var heard = WebAudio.heard.subarray(0, 2 * most);
        HEAP32.set(heard, pairs >> 2);
        return heard.length >> 1;
    },

    // The reader's place in the page's address, written no more often than twice a second: browsers refuse
    // a page that rewrites its address many times a second.
    $WebPlace: {
        address: '',
        written: -Infinity,
        timer: 0,
        write: function() {
            if (WebPlace.timer) return;
            var wait = WebPlace.written + 500 - Date.now();
            if (wait > 0) WebPlace.timer = setTimeout(WebPlace.writeNow, wait);
            else WebPlace.writeNow();
        },
        writeNow: function() {
            clearTimeout(WebPlace.timer);
            WebPlace.timer = 0;
            WebPlace.written = Date.now();
            if (WebPlace.address && location.hash !== WebPlace.address)
                history.replaceState(history.state, '', WebPlace.address);
        },
    },

    WebKeptPlace: function(page, line) {
        var words = new URLSearchParams(location.hash.slice(1));
        var number = function(name) {
            var text = words.get(name);
            return text !== null && /^[0-9]{1,6}$/.test(text) ? Number(text) : -1;
        };
        if (number('page') < 0) return 0;
        HEAP32[page >> 2] = number('page');
        HEAP32[line >> 2] = number('line');
        return 1;
    },

    WebKeepPlace__deps: ['$WebPlace'],
    WebKeepPlace: function(page, line) {
        WebPlace.address = '#page=' + page + (line >= 0 ? '&line=' + line : '');
        WebPlace.write();
    },

    WebOpenPage__deps: ['$WebPage', '$WebAudio', '$WebPlace', '$WebGl'],
    WebOpenPage: function(width, height) {
        var canvas = document.getElementById('canvas');
        var screen = document.getElementById('screen');
        if (!canvas || !screen) return 0;
        var kind = 2;
        if (!WebGl.open(canvas, width, height)) {
            // A canvas whose WebGL would not do is given over to it: a fresh one takes its place.
            if (canvas.getContext('webgl2')) {
                var fresh = canvas.cloneNode(true);
                canvas.replaceWith(fresh);
                canvas = fresh;
            }
            // Desynchronized, the canvas is drawn on where the compositor reads it, rather than copied whole
            // to it every frame the page draws (where the compositor works on the processor, most of the
            // page's frame).
            WebPage.context = canvas.getContext('2d', { alpha: false, desynchronized: true });
            if (!WebPage.context) return 0;
            kind = 1;
        }
        WebPage.canvas = canvas;
        WebPage.listen(window, 'pointerdown', WebPage.onGesture, true);
        WebPage.listen(window, 'pointerup', WebPage.onGesture, true);
        WebPage.listen(window, 'keydown', WebPage.onGesture, true);
        WebPage.listen(screen, 'contextmenu', function(event) { event.preventDefault(); });
        WebPage.listen(screen, 'wheel', WebPage.onWheel, { passive: false });
        WebPage.listen(screen, 'pointerdown', WebPage.onTouchDown);
        WebPage.listen(screen, 'pointermove', WebPage.onTouchMove);
        WebPage.listen(screen, 'pointerup', WebPage.onTouchUp);
        WebPage.listen(screen, 'pointercancel', WebPage.onTouchUp);
        WebPage.listen(window, 'pagehide', WebPlace.writeNow);

        // An address the reader changed (a link followed, a place typed) opens the issue there.
        WebPage.listen(window, 'hashchange', function() { location.reload(); });
        // A canvas the browser dropped to save memory comes back blank: the last picture is put back.
        WebPage.listen(canvas, 'contextrestored', function() {
            if (WebPage.image) WebPage.context.putImageData(WebPage.image, 0, 0);
        });
        WebPage.listen(canvas, 'webglcontextlost', function(event) { event.preventDefault(); });
        WebPage.listen(canvas, 'webglcontextrestored', function() {
            if (WebGl.make()) _WebShowAll();
        });
        document.body.dataset.state = 'running';
        return kind;
    },

    WebPlaceScaler__deps: ['$WebGl'],
    WebPlaceScaler: function(columns, columnTaps, rows, rowTaps, width, height) {
        WebGl.place(columns, columnTaps, rows, rowTaps, width, height);
    },

    WebShowBand__deps: ['$WebGl'],
    WebShowBand: function(rgba, top, bottom, left, right, outTop, outBottom, outLeft, outRight) {
        WebGl.band(rgba, top, bottom, left, right, outTop, outBottom, outLeft, outRight);
    },

    WebPlaceCanvas__deps: ['$WebPage'],
    WebPlaceCanvas: function(pixelsWide, pixelsHigh, x, y, width, height) {
        var canvas = WebPage.canvas;
        if (canvas.width !== pixelsWide || canvas.height !== pixelsHigh) {
            canvas.width = pixelsWide;
            canvas.height = pixelsHigh;
        }
        var style = canvas.style;
        style.left = x + 'px';
        style.top = y + 'px';
        style.width = width + 'px';
        style.height = height + 'px';
    },

    WebShowRect__deps: ['$WebPage'],
    WebShowRect: function(rgba, x, y, width, height) {
        var canvas = WebPage.canvas;
        // The picture is read in place from the program's memory; a new view where it moved, took another
        // size or the memory grew.
        var image = WebPage.image;
        if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== rgba ||
            image.width !== canvas.width || image.height !== canvas.height) {
            var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, canvas.width * canvas.height * 4);
            image = WebPage.image = new ImageData(bytes, canvas.width, canvas.height);
        }
        WebPage.context.putImageData(image, 0, 0, x, y, width, height);
    },

    WebWaitForFrame__deps: ['$Asyncify'],
    // A browser may still run a hidden page's animation frames, slowly (Firefox): the program waits until
    // the page shows again.
    WebWaitForFrame: function() {
        return Asyncify.handleSleep(function(wakeUp) {
            var frame = function() {
                if (!document.hidden) {
                    wakeUp();
                    return;
                }
                var shown = function() {
                    if (document.hidden) return;
                    document.removeEventListener('visibilitychange', shown);
                    requestAnimationFrame(frame);
                };
                document.addEventListener('visibilitychange', shown);
            };
            requestAnimationFrame(frame);
        });
    },
});
