// Starts the program once its runtime is ready and, when it returns, gives the page back: the status 0
// of a reader's exit shows that the issue is closed, any other end that the page cannot show it.
Module['onRuntimeInitialized'] = function() {
    Promise.resolve(Module['ccall']('main', 'number', [], [], { async: true })).then(function(status) {
        WebPage.close();
        JSEvents.removeAllEventListeners();
        document.body.dataset.state = status === 0 ? 'closed' : 'failed';
    });
};
// A browser without WebAssembly, or a program that cannot be fetched, ends here.
Module['onAbort'] = function() {
    if (typeof WebPage !== 'undefined') WebPage.close();
    document.body.dataset.state = 'failed';
};
