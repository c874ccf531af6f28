// The HTTP client's bridge over fetch(): the body is streamed so the byte cap holds while it arrives,
// an AbortController ends a request at its time limit, and an answer whose final address (after the
// browser's own redirects) is not https is refused.
Module.bwFetch = function (id, url, timeoutMs, maxBytes) {
    var controller = new AbortController();
    var timedOut = false;
    var timer = setTimeout(function () {
        timedOut = true;
        controller.abort();
    }, timeoutMs);
    var done = false;
    function finish(status, bytes, error) {
        if (done) return;
        done = true;
        clearTimeout(timer);
        var length = bytes ? bytes.length : 0;
        var body = length ? _malloc(length) : 0;
        if (length) HEAPU8.set(bytes, body);
        Module.ccall('bw_fetch_done', null, ['number', 'number', 'number', 'number', 'string'],
            [id, status, body, length, error]);
        if (body) _free(body);
    }
    fetch(url, { signal: controller.signal, credentials: 'omit', redirect: 'follow' }).then(function (response) {
        if (!/^https:\/\//i.test(response.url)) {
            controller.abort();
            finish(0, null, 'refused: the final address is not https');
            return undefined;
        }
        var reader = response.body.getReader();
        var chunks = [];
        var total = 0;
        function next() {
            return reader.read().then(function (part) {
                if (part.done) {
                    var all = new Uint8Array(total);
                    var at = 0;
                    chunks.forEach(function (c) {
                        all.set(c, at);
                        at += c.length;
                    });
                    finish(response.status, all, '');
                    return undefined;
                }
                total += part.value.length;
                if (total > maxBytes) {
                    controller.abort();
                    finish(response.status, null, 'response too large');
                    return undefined;
                }
                chunks.push(part.value);
                return next();
            });
        }
        return next();
    }).catch(function (e) {
        finish(0, null, timedOut ? 'timed out after ' + Math.round(timeoutMs / 1000) + ' s' : 'fetch failed: ' + e.message);
    });
};
