// Keeps the game playable offline once it was loaded: the page, its code, the wasm and the one
// screen profile's assets the page chose are kept as they are fetched, so a phone stores only
// what it plays with. Only files below this worker's folder are kept; the game server's scripts
// (events, statistics, sync) always go to the network, and while it cannot be reached the game
// keeps its events queued in the save until the server answers again.
'use strict';

const CACHE = 'vialora-play-1';
const SCOPE = new URL('./', self.location).pathname;
// What the page needs before it knows which profile to load; the rest is kept on first use.
const SHELL = ['./', 'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
               'icons/maskable-512.png'];
// Names that carry a content hash never change: the kept copy is always right.
const HASHED = /[.-](?=[0-9a-f]*[0-9])[0-9a-f]{8,}[.-]/i;

// The build's list of its files (web-files.json), or nothing when the server does not answer.
async function buildFiles() {
  try {
    return await (await fetch('web-files.json', {cache: 'no-cache'})).json();
  } catch (failure) {
    return null;
  }
}

// The engine and the assets every profile needs; a profile's own images and the music are kept
// when the page first loads them.
async function filesEveryPageLoads() {
  const files = await buildFiles();
  return files ? Object.values(files.engine || {}).concat(Object.values((files.bundles || {}).common || {})) : [];
}

// Hashed files of earlier builds are never asked for again: only the current build's are kept.
async function forgetEarlierBuilds() {
  const files = await buildFiles();
  if (!files) {
    return;
  }
  const current = new Set(JSON.stringify(files).match(/[^"]+/g));
  const cache = await caches.open(CACHE);
  for (const request of await cache.keys()) {
    const path = new URL(request.url).pathname;
    if (HASHED.test(path) && !current.has(path.slice(path.lastIndexOf('/') + 1))) {
      await cache.delete(request);
    }
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.concat(await filesEveryPageLoads()));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(forgetEarlierBuilds)
      .then(() => self.clients.claim()));
});

function isKept(request) {
  const url = new URL(request.url);
  return request.method === 'GET' && url.origin === self.location.origin && url.pathname.startsWith(SCOPE) &&
         !url.pathname.endsWith('.php') && !request.headers.has('range');
}

async function keep(request, response) {
  if (response.ok && response.status === 200 && response.type === 'basic') {
    const cache = await caches.open(CACHE);
    await cache.put(request, response.clone());
  }
  return response;
}

// The page's query holds the testing parameters (level, seed, script): one kept page serves all.
function keptCopy(request) {
  return caches.match(request, {ignoreSearch: request.mode === 'navigate'});
}

async function fromCacheFirst(request) {
  return (await keptCopy(request)) || keep(request, await fetch(request));
}

// Files without a hash (the page, its scripts, the manifest) come fresh while the server
// answers, so a new build is picked up at the next load, and from the cache while it does not.
async function fromNetworkFirst(request) {
  try {
    return await keep(request, await fetch(request));
  } catch (failure) {
    const kept = await keptCopy(request);
    if (kept) {
      return kept;
    }
    throw failure;
  }
}

self.addEventListener('fetch', (event) => {
  if (!isKept(event.request)) {
    return;
  }
  const path = new URL(event.request.url).pathname;
  event.respondWith(HASHED.test(path) ? fromCacheFirst(event.request) : fromNetworkFirst(event.request));
});
