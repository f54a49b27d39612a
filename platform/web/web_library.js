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

    // Frames the program mixes on the page's thread, and the output that plays them at the player's rate.
    $WebAudio__deps: ['$WebAudioProcessor'],
    $WebAudio: {
        context: null,
        stopped: false,
        // The worklet asks for frames a chunk at a time while less than its target is queued or on the way.
        // What is queued still sounds after a stop, so the target is short: 93 ms, which a busy page's thread
        // can still keep filled.
        chunk: 512,
        target: 4096,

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
            if (!context.audioWorklet) {
                WebAudio.useScriptProcessor();
                return;
            }
            var source = '(' + WebAudioProcessor.toString() + ')();';
            var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
            context.audioWorklet.addModule(url).then(function() {
                URL.revokeObjectURL(url);
                if (WebAudio.stopped) return;
                // It starts with its target queued, so that its first frames are the tune's.
                var node = new AudioWorkletNode(context, 'vornalis-output', {
                    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                    processorOptions: { chunk: WebAudio.chunk, target: WebAudio.target, frames: WebAudio.mix(WebAudio.target) },
                });
                // Each message asks for that many frames.
                node.port.onmessage = function(event) {
                    if (WebAudio.stopped) return;
                    var frames = WebAudio.mix(event.data);
                    node.port.postMessage(frames, [frames.left.buffer, frames.right.buffer]);
                };
                WebAudio.play(node);
            }, function() {
                URL.revokeObjectURL(url);
                if (!WebAudio.stopped) WebAudio.useScriptProcessor();
            });
        },

        // The next frames, left and right apart.
        mix: function(frames) {
            var at = _WebMixAudio(frames) >> 2;
            return { left: HEAPF32.slice(at, at + frames), right: HEAPF32.slice(at + frames, at + 2 * frames) };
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
            WebAudio.play(node);
        },

        play: function(node) {
            node.connect(WebAudio.context.destination);
            WebPage.listen(document, 'visibilitychange', function() {
                if (document.hidden) WebAudio.context.suspend().catch(function() {});
                else WebAudio.context.resume().catch(function() {});
            });
            if (document.hidden) WebAudio.context.suspend().catch(function() {});
        },

        stop: function() {
            WebAudio.stopped = true;
            if (WebAudio.context) WebAudio.context.close().catch(function() {});
        },
    },

    // The output's processor, run in the audio worklet's own scope from its source text: it plays the
    // frames the page sends and asks for more while less than its target is queued or on the way.
    $WebAudioProcessor: function() {
        class Output extends AudioWorkletProcessor {
            constructor(options) {
                super();
                var given = options.processorOptions;
                this.chunk = given.chunk;
                this.target = given.target;
                this.queue = [given.frames];
                this.at = 0;
                this.queued = given.frames.left.length;
                this.asked = 0;
                this.port.onmessage = (event) => {
                    var frames = event.data;
                    this.asked -= frames.left.length;
                    this.queue.push(frames);
                    this.queued += frames.left.length;
                };
            }

            process(inputs, outputs) {
                var left = outputs[0][0];
                var right = outputs[0][1];
                var done = 0;
                while (done < left.length && this.queue.length > 0) {
                    var frames = this.queue[0];
                    var count = Math.min(left.length - done, frames.left.length - this.at);
                    left.set(frames.left.subarray(this.at, this.at + count), done);
                    right.set(frames.right.subarray(this.at, this.at + count), done);
                    done += count;
                    this.at += count;
                    this.queued -= count;
                    if (this.at === frames.left.length) {
                        this.queue.shift();
                        this.at = 0;
                    }
                }
                left.fill(0, done);
                right.fill(0, done);
                for (; this.queued + this.asked < this.target; this.asked += this.chunk) this.port.postMessage(this.chunk);
                return true;
            }
        }
        registerProcessor('vornalis-output', Output);
    },

    WebOpenPage__deps: ['$WebPage', '$WebAudio'],
    WebOpenPage: function() {
        var canvas = document.getElementById('canvas');
        var screen = document.getElementById('screen');
        var context = canvas && screen && canvas.getContext('2d', { alpha: false });
        if (!context) return 0;
        WebPage.canvas = canvas;
        WebPage.context = context;
        WebPage.listen(window, 'pointerdown', WebPage.onGesture, true);
        WebPage.listen(window, 'pointerup', WebPage.onGesture, true);
        WebPage.listen(window, 'keydown', WebPage.onGesture, true);
        WebPage.listen(screen, 'contextmenu', function(event) { event.preventDefault(); });
        // A canvas the browser dropped to save memory comes back blank: the last picture is put back.
        WebPage.listen(canvas, 'contextrestored', function() {
            if (WebPage.image) WebPage.context.putImageData(WebPage.image, 0, 0);
        });
        document.body.dataset.state = 'running';
        return 1;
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
    WebWaitForFrame: function() {
        return Asyncify.handleSleep(function(wakeUp) {
            requestAnimationFrame(function() { wakeUp(); });
        });
    },
});
