// The record's folder lives in IndexedDB: mounted and read before main() runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    Module.addRunDependency('bw-record');
    FS.syncfs(true, function (err) {
        if (err) console.warn('brindlewick: the saved record could not be read: ' + err);
        Module.removeRunDependency('bw-record');
    });
});
