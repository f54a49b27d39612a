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

    // Frames the program mixes on the page's thread, and the output that plays them.
    $WebAudio__deps: ['$WebAudioProcessor'],
    $WebAudio: {
        context: null,
        node: null,
        worklet: false,
        stopped: false,

        start: function() {
            var context = WebAudio.context;
            if (context) {
                if (context.state === 'suspended' && !document.hidden) context.resume().catch(function() {});
                return;
            }
            if (WebAudio.stopped || typeof AudioContext === 'undefined') return;
            try {
                context = new AudioContext({ latencyHint: 'interactive' });
                // libxmp mixes at up to 48 kHz; faster outputs get it at that rate, resampled by the browser.
                if (context.sampleRate > 48000) {
                    context.close();
                    context = new AudioContext({ latencyHint: 'interactive', sampleRate: 48000 });
                }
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
                var node = new AudioWorkletNode(context, 'vornalis-output', {
                    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                });
                node.port.onmessage = function(event) {
                    if (WebAudio.stopped) return;
                    WebAudio.send(_WebMixAudio(event.data), event.data, false);
                };
                WebAudio.worklet = true;
                WebAudio.play(node);
            }, function() {
                URL.revokeObjectURL(url);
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
            WebAudio.play(node);
        },

        // Frames mixed at channels, left then right, to the worklet's queue, or in its place.
        send: function(channels, frames, replace) {
            var at = channels >> 2;
            var left = HEAPF32.slice(at, at + frames);
            var right = HEAPF32.slice(at + frames, at + 2 * frames);
            WebAudio.node.port.postMessage({ left: left, right: right, replace: replace }, [left.buffer, right.buffer]);
        },

        play: function(node) {
            WebAudio.node = node;
            node.connect(WebAudio.context.destination);
            _WebStartAudio(WebAudio.context.sampleRate);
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
        var Chunk = 1024;
        var Target = 4096;
        class Output extends AudioWorkletProcessor {
            constructor() {
                super();
                this.queue = [];
                this.at = 0;
                this.queued = 0;
                this.asked = 0;
                this.port.onmessage = (event) => {
                    var frames = event.data;
                    if (frames.replace) {
                        this.queue = [];
                        this.at = 0;
                        this.queued = 0;
                    } else {
                        this.asked -= frames.left.length;
                    }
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
                for (; this.queued + this.asked < Target; this.asked += Chunk) this.port.postMessage(Chunk);
                return true;
            }
        }
        registerProcessor('vornalis-output', Output);
    },

    WebOpenPage__deps: ['$WebPage', '$WebAudio'],
    WebOpenPage: function(width, height) {
        var canvas = document.getElementById('canvas');
        var screen = document.getElementById('screen');
        var context = canvas && screen && canvas.getContext('2d', { alpha: false });
        if (!context) return 0;
        canvas.width = width;
        canvas.height = height;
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
    WebPlaceCanvas: function(x, y, width, height) {
        var style = WebPage.canvas.style;
        style.left = x + 'px';
        style.top = y + 'px';
        style.width = width + 'px';
        style.height = height + 'px';
    },

    WebShowRows__deps: ['$WebPage'],
    WebShowRows: function(rgba, first, count) {
        var canvas = WebPage.canvas;
        // The picture is read in place from the program's memory; a new view only after that grows.
        if (!WebPage.image || WebPage.image.data.buffer !== HEAPU8.buffer) {
            var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, canvas.width * canvas.height * 4);
            WebPage.image = new ImageData(bytes, canvas.width, canvas.height);
        }
        WebPage.context.putImageData(WebPage.image, 0, 0, 0, first, canvas.width, count);
    },

    WebWaitForFrame__deps: ['$Asyncify'],
    WebWaitForFrame: function() {
        return Asyncify.handleSleep(function(wakeUp) {
            requestAnimationFrame(function() { wakeUp(); });
        });
    },

    WebReplaceAudio__deps: ['$WebAudio'],
    WebReplaceAudio: function(channels, frames) {
        if (WebAudio.worklet && !WebAudio.stopped) WebAudio.send(channels, frames, true);
    },
});
