// Ardesia's half of the contract with the site. Injected at document start
// into the top frame of every page of the main window: it publishes
// window.arDesktop, keeps site links in the window and sends the rest to the
// browser, maps full screen to the window, switches rest mode, and reports the
// page and the player to the native side.
(function () {
  "use strict";
  // A second injection into the same page must change nothing, and a frame
  // gets nothing: WebView2 runs document scripts in frames too.
  if (window.top !== window || window.arDesktop) return;

  const SHELL_SCHEME = "ardesia-app:";
  const SHELL_HOST = "avvio";
  const DISCORD_DOMAIN = "discord.com";
  const DISCORD_LOGIN_PATHS = ["/oauth2", "/login", "/api/oauth2"];
  const REST_STYLE_ID = "ar-app-rest";
  const REST_STYLE =
    "*,*::before,*::after{animation-play-state:paused!important;transition:none!important}" +
    "video{visibility:hidden}";
  const PRESENCE_EVERY_MS = 5000;
  const MEDIA_EVERY_MS = 1000;

  let lastPageKey = "";
  let lastMediaKey = "";
  const nativeOpen = window.open;

  // --- Talking to the native side -----------------------------------------

  // The shell's page API, looked up at each call; null when it is missing.
  function shell() {
    const api = window.__arShell;
    return api && typeof api.invoke === "function" ? api : null;
  }

  // Fire and forget: never waits, never looks at the result, never throws.
  function send(command, args) {
    try {
      const api = shell();
      if (!api) return;
      const answer = api.invoke(command, args || {});
      if (answer && typeof answer.catch === "function") answer.catch(() => {});
    } catch (_) {
      // The page must keep working whatever the shell does.
    }
  }

  // A question whose failure, or a missing page API, gives `fallback`.
  function ask(command, fallback) {
    try {
      const api = shell();
      if (!api) return Promise.resolve(fallback);
      return Promise.resolve(api.invoke(command, {})).then((value) => value, () => fallback);
    } catch (_) {
      return Promise.resolve(fallback);
    }
  }

  function asNumber(value) {
    const number = Number(value);
    return Number.isNaN(number) ? 0 : number;
  }

  function text(value) {
    return value ? String(value) : "";
  }

  // --- Where a URL belongs ------------------------------------------------

  // The site's host name without a leading "www.".
  function siteDomain() {
    try {
      return new URL(String(window.__arSiteOrigin)).hostname.replace(/^www\./, "");
    } catch (_) {
      return "";
    }
  }

  function underDomain(host, domain) {
    return domain !== "" && (host === domain || host.endsWith("." + domain));
  }

  function onSite() {
    return underDomain(location.hostname, siteDomain());
  }

  // Whether this page's calls reach the native side: the site's own host or
  // bare domain over https on its port, or the shell's pages. Elsewhere in
  // the window (another sub-domain, Discord's sign-in) the bridge leaves links
  // and keys to the engine, whose navigation policy and full screen apply as
  // on any page: a call from there would be refused and do nothing.
  function privileged() {
    if (location.protocol === SHELL_SCHEME && location.hostname === SHELL_HOST) return true;
    let origin;
    try {
      origin = new URL(String(window.__arSiteOrigin));
    } catch (_) {
      return false;
    }
    if (location.protocol !== "https:" || location.port !== origin.port) return false;
    return location.hostname === origin.hostname || location.hostname === siteDomain();
  }

  function isInside(urlText) {
    let url;
    try {
      url = new URL(urlText, location.href);
    } catch (_) {
      return false;
    }
    if (url.protocol === SHELL_SCHEME || url.hostname === SHELL_HOST) return true;
    if (url.protocol !== "https:") return false;
    if (underDomain(url.hostname, siteDomain())) return true;
    if (underDomain(url.hostname, DISCORD_DOMAIN)) {
      return DISCORD_LOGIN_PATHS.some((path) => url.pathname.startsWith(path));
    }
    return false;
  }

  // --- window.arDesktop ---------------------------------------------------

  window.arDesktop = {
    isDesktop: true,
    platform: navigator.userAgent.includes("Windows") ? "windows" : "altro",
    setUnread(n) {
      send("set_unread", { n: Math.max(0, Math.floor(asNumber(n))) });
    },
    notify(p) {
      const note = p && typeof p === "object" ? p : {};
      send("notify", {
        title: text(note.title) || "Ardesia",
        body: text(note.body),
        path: text(note.path),
        kind: text(note.kind),
        id: text(note.id),
      });
    },
    openMiniPlayer() {
      send("apri_lettore");
    },
    storeUpdate() {
      return ask("stato_aggiornamento", false);
    },
    openStoreUpdate() {
      send("apri_store");
    },
    takeCrash() {
      return ask("crash_precedente", null);
    },
  };

  // --- Rest mode, switched by the native side when the window hides or shows

  window.__arAppRest = function (on) {
    const existing = document.getElementById(REST_STYLE_ID);
    if (on === true && !existing) {
      const style = document.createElement("style");
      style.id = REST_STYLE_ID;
      style.textContent = REST_STYLE;
      (document.head || document.documentElement).appendChild(style);
    } else if (on === false && existing) {
      existing.remove();
    }
  };

  // --- Full screen ----------------------------------------------------------

  document.addEventListener("fullscreenchange", () => {
    send("schermo_intero", { on: Boolean(document.fullscreenElement) });
  });

  document.addEventListener(
    "keydown",
    (event) => {
      if (event.key !== "F11" || !privileged()) return;
      event.preventDefault();
      send("schermo_intero", { on: null });
    },
    true,
  );

  // --- Links and window opening -------------------------------------------

  document.addEventListener(
    "click",
    (event) => {
      const target = event.target;
      if (!target || typeof target.closest !== "function" || !privileged()) return;
      const anchor = target.closest("a[href]");
      if (!anchor || typeof anchor.href !== "string") return;
      const href = anchor.href;
      // The engine opens no other scheme itself: mail and phone links go to
      // the desktop's handlers, as other links that leave do.
      if (/^(mailto|tel):/i.test(href)) {
        event.preventDefault();
        send("open_external", { url: href });
        return;
      }
      if (!/^https?:/i.test(href)) return;
      if (isInside(href)) {
        if (anchor.target.toLowerCase() === "_blank") {
          event.preventDefault();
          location.assign(href);
        }
        return;
      }
      event.preventDefault();
      send("open_external", { url: href });
    },
    true,
  );

  window.open = function (url) {
    if (url === undefined || url === null || url === "" || !privileged()) {
      return nativeOpen.apply(window, arguments);
    }
    const inside = isInside(String(url));
    // An invalid URL throws here, as the browser's own parser does.
    const resolved = new URL(String(url), location.href).href;
    if (inside) {
      location.assign(resolved);
    } else {
      send("open_external", { url: resolved });
    }
    return null;
  };

  // --- Presence feed: the current page, on the site only ----------------------

  function reportPage() {
    if (!onSite()) return;
    const title = document.title || "";
    const path = location.pathname;
    const key = title + "|" + path;
    if (key === lastPageKey) return;
    lastPageKey = key;
    send("set_activity", { title, path: path || "/" });
  }

  function startPresence() {
    const titleElement = document.querySelector("title");
    if (titleElement) {
      new MutationObserver(reportPage).observe(titleElement, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    }
    reportPage();
    setInterval(reportPage, PRESENCE_EVERY_MS);
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", startPresence, { once: true });
  } else {
    startPresence();
  }

  // --- Media feed: the site player's state, on the site only ---------------

  function round(value, decimals) {
    const scale = 10 ** decimals;
    return Math.round(asNumber(value) * scale) / scale;
  }

  function artworkOf(metadata) {
    try {
      const artwork = metadata && metadata.artwork;
      return artwork && artwork.length > 0 ? String(artwork[0].src) : "";
    } catch (_) {
      return "";
    }
  }

  function reportPlayer() {
    if (!onSite() || !navigator.mediaSession) return;
    const session = navigator.mediaSession;
    const metadata = session.metadata;
    const extra = window.__arMusic || {};
    const payload = {
      title: metadata && metadata.title ? String(metadata.title) : "",
      artist: metadata && metadata.artist ? String(metadata.artist) : "",
      playing: session.playbackState === "playing",
      artwork: artworkOf(metadata),
      volume: round(extra.volume, 2),
      seek: round(extra.seek, 3),
      duration: round(extra.duration, 0),
    };
    const key = JSON.stringify(payload);
    if (key === lastMediaKey) return;
    lastMediaKey = key;
    send("media_state", payload);
  }

  setInterval(() => {
    try {
      reportPlayer();
    } catch (_) {
      // An odd player state must not break the page; the next tick tries again.
    }
  }, MEDIA_EVERY_MS);
})();
