// The page before and after the program: it loads vornalis.js, which fetches and runs the program, and
// says so where it cannot. No script or style is written into the page, so that a policy of
// "default-src 'self'" (with 'wasm-unsafe-eval' for the program) can hold it.
'use strict';
(function() {
    var body = document.body;
    document.getElementById('reopen').addEventListener('click', function() { location.reload(); });
    if (location.protocol === 'file:') {
        document.getElementById('failed-why').textContent =
            'Opened as a file, the page cannot load the magazine: serve its folder over HTTP.';
        body.dataset.state = 'failed';
        return;
    }
    var script = document.createElement('script');
    script.src = 'vornalis.js';
    script.async = true;
    script.addEventListener('error', function() {
        console.error('vornalis.js could not be loaded');
        body.dataset.state = 'failed';
    });
    document.head.appendChild(script);
})();
