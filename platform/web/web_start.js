// Fetches and starts the program, and when it returns gives the page back: the status 0 of a reader's exit
// shows that the issue is closed, any other end that the page cannot show it. A page that cannot get or
// run the program says so rather than stay black.
Module['instantiateWasm'] = function(imports, receiveInstance) {
    var url = new URL('vornalis.wasm', document.currentScript.src).href;
    var get = function() { return fetch(url, { credentials: 'same-origin' }); };
    // Compiled while it downloads, where the server names it as WebAssembly.
    var streamed = WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(get(), imports) : Promise.reject();
    streamed.catch(function() {
        return get().then(function(response) {
            if (!response.ok) throw new Error(response.status + ' ' + url);
            return response.arrayBuffer();
        }).then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function(result) { receiveInstance(result.instance, result.module); }, function() { Module['onAbort'](); });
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
