// Makes the page installable and playable offline: the manifest and icon links, and the service worker,
// registered once the game has its files so that its caching does not compete with the first start.
(function () {
  'use strict';
  function link(rel, href) {
    if (document.querySelector(`link[rel="${rel}"]`)) return;
    const l = document.createElement('link');
    l.rel = rel;
    l.href = href;
    document.head.appendChild(l);
  }
  link('manifest', 'manifest.webmanifest');
  link('icon', 'favicon.png');

  // Workers need a secure context (https or loopback); elsewhere the page simply stays online-only.
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  let asked = false;
  function register() {
    if (asked) return;
    asked = true;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`pwa: no offline copy (${e.message})`));
  }
  // Once the page has every package the game reads (page.js sets Module.bwAllLoaded), the worker's
  // copy mostly revalidates what the browser already holds; a page that never says so registers a
  // while after it has loaded.
  const started = Date.now();
  const poll = setInterval(() => {
    if ((window.Module && window.Module.bwAllLoaded) || Date.now() - started > 30000) {
      clearInterval(poll);
      register();
    }
  }, 250);
  // A page already controlled by a worker keeps it up to date at once.
  if (navigator.serviceWorker.controller) register();
})();
