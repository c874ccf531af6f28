// The page around the game: the record's lock, the packages, the module, and the page's own events
// (back button, resize, hidden tab, the audio's resume). The contract is in web/README.md.
(function () {
    'use strict';
    // Query-string flags handed to the game as its command-line flags (?start=editor -> --start editor).
    const FLAGS = ['start', 'now', 'platform', 'content-server', 'policy-server', 'renderer'];
    const LOCK = 'brindlewick-record';
    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('canvas');
    const loading = document.getElementById('loading');
    const fill = document.getElementById('fill');
    const message = document.getElementById('message');

    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const s = document.createElement('script');
            s.src = src;
            s.onload = resolve;
            s.onerror = () => reject(new Error('brindlewick: cannot load ' + src));
            document.body.appendChild(s);
        });
    }

    // A package loaded once the runtime runs: done when the file system has all its files.
    let packageDone = null;
    function loadPackage(pkg) {
        return new Promise((resolve, reject) => {
            packageDone = resolve;
            loadScript(pkg.script).catch(reject);
        });
    }

    function showMessage(text) {
        message.textContent = text;
        message.style.display = text ? 'flex' : 'none';
        loading.style.display = text ? 'none' : loading.style.display;
    }

    let manifest = null;
    const Module = {
        canvas: canvas,
        noInitialRun: true,
        print: (text) => console.log(text),
        // The game's log lines go to stderr; they are not errors of the page.
        printErr: (text) => console.log(text),
        setStatus: (text) => {
            const m = /\((\d+)\/(\d+)\)/.exec(text || '');
            if (m && Number(m[2]) > 0) fill.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + '%';
        },
        monitorRunDependencies: (left) => {
            if (left === 0 && packageDone) {
                const done = packageDone;
                packageDone = null;
                done();
            }
        },
        onRuntimeInitialized: () => {
            performance.mark('bw-runtime-ready');
            startGame().catch((e) => console.error(e));
        },
    };
    window.Module = Module;

    async function startGame() {
        const browser = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''])
            .join(',');
        const lang = Module.ccall('bw_language', 'string', ['string', 'string'], [params.get('lang') || '', browser]);
        // The language's own pictures come before the game starts, since the menu shows them.
        const own = manifest.packages['lang-' + lang];
        if (own) await loadPackage(own);
        const args = ['--lang', lang];
        for (const f of FLAGS) {
            if (params.has(f)) args.push('--' + f, params.get(f));
        }
        // Marks for the benchmarks: the runtime, then main() (the record, the first scene).
        performance.mark('bw-main-start');
        Module.callMain(args);
        performance.mark('bw-main-end');
        loading.style.display = 'none';
        Module.bwStarted = true;
        // Everything else arrives while the intro plays.
        if (manifest.packages.main) await loadPackage(manifest.packages.main);
        Module.bwAllLoaded = true;
    }

    // Only one tab owns the record: a second one waits for the first to close.
    function withRecordLock(start) {
        if (!navigator.locks) {
            start();
            return;
        }
        const hold = () => {
            showMessage('');
            start();
            return new Promise(() => {});
        };
        navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
            if (lock) return hold();
            showMessage('Brindlewick is already open in another tab. It starts here when that tab is closed.');
            navigator.locks.request(LOCK, hold);
            return undefined;
        });
    }

    async function boot() {
        const response = await fetch('packages.json');
        manifest = await response.json();
        await loadScript(manifest.packages.boot.script);
        await loadScript('brindlewick.js');
    }

    // The browser's back acts as the game's back key. Browsers may skip a history entry pushed
    // without a gesture, so the guard entry goes in at the first one (and again after each back).
    let guarded = false;
    function armGuard() {
        if (guarded) return;
        guarded = true;
        history.pushState({ brindlewick: 'guard' }, '');
    }
    window.addEventListener('popstate', () => {
        guarded = false;
        if (Module.bwStarted) Module._bw_back();
    });

    // Browsers start audio only after a gesture; emscripten tries once, on a touchstart, which Chrome
    // does not count. Every gesture asks again until the audio runs.
    function resumeAudio() {
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) return;
        if (ctx.state === 'running') return;
        ctx.resume().catch(() => {});
    }
    for (const type of ['pointerup', 'touchend', 'keydown']) {
        window.addEventListener(type, () => {
            armGuard();
            resumeAudio();
        }, { capture: true, passive: true });
    }

    const refit = () => {
        if (Module.bwStarted) Module._bw_viewport_changed();
    };
    window.addEventListener('resize', refit);
    if (screen.orientation) screen.orientation.addEventListener('change', refit);
    document.addEventListener('visibilitychange', () => {
        if (Module.bwStarted) Module._bw_visibility_changed(document.hidden ? 1 : 0);
    });

    withRecordLock(() => {
        boot().catch((e) => {
            showMessage('Brindlewick could not load. Check the connection and reload the page.');
            console.error(e);
        });
    });
})();
