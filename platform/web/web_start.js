// Fetches and starts the program, and when it returns gives the page back: the status 0 of a reader's exit
// shows that the issue is closed, any other end that the page cannot show it. The program is fetched once,
// its progress shown, and compiled while it downloads where the server names it as WebAssembly; a page
// that cannot get or run it says so, and the reason goes to the console.
// Where the program's files lie: beside this one.
var WebFiles = document.currentScript.src;
Module['instantiateWasm'] = function(imports, receiveInstance) {
    var url = new URL('vornalis.wasm', WebFiles).href;
    var progress = document.getElementById('progress');
    // Decompressed bytes, as the build counted them: a compressed response's length is not the count.
    var total = Number(document.body.dataset.programBytes) || 0;
    var counted = function(response) {
        if (!response.body || !progress || total <= 0) return response;
        var received = 0;
        var reader = response.body.getReader();
        var stream = new ReadableStream({
            pull: function(controller) {
                return reader.read().then(function(part) {
                    if (part.done) {
                        controller.close();
                        return;
                    }
                    received += part.value.length;
                    progress.value = Math.min(received / total, 1);
                    controller.enqueue(part.value);
                });
            },
        });
        return new Response(stream, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
    };
    fetch(url, { credentials: 'same-origin' }).then(function(response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        response = counted(response);
        var wasm = /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
        if (wasm && WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
        return response.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function(result) {
        WebAudio.program = result.module;
        WebAudio.imports = imports;
        receiveInstance(result.instance, result.module);
    }, function(error) {
        console.error('vornalis.wasm: ' + (error && error.message ? error.message : error));
        Module['onAbort']();
    });
    return {};
};
Module['onRuntimeInitialized'] = function() {
    Promise.resolve(Module['ccall']('main', 'number', [], [], { async: true })).then(function(status) {
        WebPage.close();
        JSEvents.removeAllEventListeners();
        document.body.dataset.state = status === 0 ? 'closed' : 'failed';
    });
};
Module['onAbort'] = function() {
    if (typeof WebPage !== 'undefined') WebPage.close();
    document.body.dataset.state = 'failed';
};
