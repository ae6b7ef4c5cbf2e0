// Makes the page installable and playable offline: registers the service worker beside it.
'use strict';

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').then(
        () => console.log('service-worker: registered'),
        (failure) => console.log('service-worker: not registered: ' + failure));
  });
}
