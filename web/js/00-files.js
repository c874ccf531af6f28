// The record's folder lives in IndexedDB: mounted and read before main() runs, and written back after
// every change the game makes in it (one sync at a time; changes made during one get the next).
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

Module.bwSyncs = 0;
Module.bwSyncRecord = (function () {
    var running = false;
    var again = false;
    function sync() {
        if (running) {
            again = true;
            return;
        }
        running = true;
        FS.syncfs(false, function (err) {
            running = false;
            Module.bwSyncs++;
            if (err) console.warn('brindlewick: the record could not be stored: ' + err);
            if (again) {
                again = false;
                sync();
            }
        });
    }
    return sync;
})();
