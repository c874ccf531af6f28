// The platform bridge's page half: calls go to window.BrindlewickPlatform (platform.js), messages come
// back through bw_platform_receive.
Module.bwPlatformCall = function (json) {
    var p = window.BrindlewickPlatform;
    var answer = p && p.call ? p.call(JSON.parse(json)) : null;
    if (answer === null || answer === undefined) return 0;
    var text = JSON.stringify({ value: answer.value === undefined ? null : answer.value });
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
};

Module.bwPlatformStart = function (mode, lang, version) {
    var p = window.BrindlewickPlatform;
    if (!p || !p.start) return;
    p.start({
        mode: mode,
        lang: lang,
        version: version,
        send: function (message) {
            Module.ccall('bw_platform_receive', null, ['string'], [JSON.stringify(message)]);
        },
    });
};
