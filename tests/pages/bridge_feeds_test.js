// The page and player reports, and what a second injection changes (nothing).
(function () {
  "use strict";
  const h = window.__pageHarness;
  const page = (title) => "<!doctype html><html><head>" + (title === null ? "" : "<title>" + title + "</title>") +
    "</head><body><main id='area'></main></body></html>";
  const QUIET_PLAYER = { title: "", artist: "", playing: false, artwork: "", volume: 0, seek: 0, duration: 0 };

  function play(metadata, state, music) {
    navigator.mediaSession.metadata = metadata ? new MediaMetadata(metadata) : null;
    navigator.mediaSession.playbackState = state;
    window.__arMusic = music;
  }

  // A player state set at once, then one tick of the feed.
  async function tickWith(metadata, state, music) {
    play(metadata, state, music);
    h.clearCalls();
    await h.clock.advance(1000);
    return h.calls("media_state").map((c) => c.args);
  }

  const presenceCases = {
    "the page is reported once when its content is loaded": async () => {
      h.sent("set_activity", [{ title: "Forum", path: "/forum/discussione-1" }]);
    },
    "a title change is reported at once": async () => {
      h.clearCalls();
      document.title = "Nuovo titolo";
      await h.settle();
      h.sent("set_activity", [{ title: "Nuovo titolo", path: "/forum/discussione-1" }]);
    },
    "a change of the title's text node is reported at once": async () => {
      h.clearCalls();
      document.querySelector("title").firstChild.data = "Testo";
      await h.settle();
      h.sent("set_activity", [{ title: "Testo", path: "/forum/discussione-1" }]);
    },
    "an unchanged page is not reported again": async () => {
      h.clearCalls();
      await h.clock.advance(20000);
      h.sent("set_activity", []);
    },
    "a path change is reported by the 5000 ms timer": async () => {
      h.clearCalls();
      history.pushState(null, "", "/classifiche/");
      await h.clock.advance(5000);
      h.sent("set_activity", [{ title: "Testo", path: "/classifiche/" }]);
    },
    "going back to an earlier page counts as a change": async () => {
      h.clearCalls();
      history.pushState(null, "", "/forum/discussione-1");
      await h.clock.advance(5000);
      h.sent("set_activity", [{ title: "Testo", path: "/forum/discussione-1" }]);
    },
  };

  const untitledCases = {
    "the page without a title is reported with an empty title": async () => {
      h.sent("set_activity", [{ title: "", path: "/senza-titolo" }]);
    },
    "a title set later waits for the 5000 ms timer": async () => {
      h.clearCalls();
      document.title = "Arrivato";
      await h.settle();
      h.sent("set_activity", [], "reported before the timer");
      await h.clock.advance(5000);
      h.sent("set_activity", [{ title: "Arrivato", path: "/senza-titolo" }]);
    },
  };

  const mediaCases = {
    "the first report comes after 1000 ms": async () => {
      h.clearCalls();
      await h.clock.advance(999 - h.clock.now);
      h.sent("media_state", []);
      await h.clock.advance(1);
      h.sent("media_state", [QUIET_PLAYER]);
    },
    "the payload comes from the media session and the site's extra values": async () => {
      const sent = await tickWith(
        { title: "Brano", artist: "Artista", artwork: [{ src: "/copertina.jpg" }, { src: "/altra.jpg" }] },
        "playing", { volume: 0.5, seek: 12.3456, duration: 215.6 });
      h.eq(sent, [{ title: "Brano", artist: "Artista", playing: true, artwork: "https://localhost:8443/copertina.jpg",
                    volume: 0.5, seek: 12.346, duration: 216 }], "media_state");
    },
    "an unchanged state is sent only once": async () => {
      h.clearCalls();
      await h.clock.advance(10000);
      h.sent("media_state", []);
    },
    "a volume change within the rounding sends nothing": async () => {
      const meta = { title: "Brano", artist: "Artista", artwork: [{ src: "/copertina.jpg" }] };
      h.eq(await tickWith(meta, "playing", { volume: 0.501, seek: 12.3456, duration: 215.6 }), [], "at 0.501");
      h.eq(await tickWith(meta, "playing", { volume: 0.504, seek: 12.3456, duration: 215.6 }), [], "at 0.504");
      const sent = await tickWith(meta, "playing", { volume: 0.52, seek: 12.3456, duration: 215.6 });
      h.eq(sent.map((p) => p.volume), [0.52], "at 0.52");
    },
    "halves round upward": async () => {
      const sent = await tickWith({ title: "Brano" }, "paused", { volume: 0.125, seek: 0.0625, duration: 2.5 });
      h.eq(sent, [{ title: "Brano", artist: "", playing: false, artwork: "", volume: 0.13, seek: 0.063, duration: 3 }],
           "media_state");
    },
    "values that are not numbers count as 0 and numeric texts are read": async () => {
      const sent = await tickWith({ title: "Brano" }, "paused", { volume: "0.3", seek: "abc", duration: null });
      h.eq(sent.map((p) => [p.volume, p.seek, p.duration]), [[0.3, 0, 0]], "volume, seek, duration");
    },
    "a missing extra object gives zeros": async () => {
      const sent = await tickWith({ title: "Altro" }, "playing", undefined);
      h.eq(sent.map((p) => [p.playing, p.volume, p.seek, p.duration]), [[true, 0, 0, 0]], "values");
    },
    "no metadata gives empty texts and only playing counts as playing": async () => {
      const sent = await tickWith(null, "none", { volume: 1 });
      h.eq(sent, [{ title: "", artist: "", playing: false, artwork: "", volume: 1, seek: 0, duration: 0 }], "media_state");
    },
  };

  const quietEverywhere = {
    "neither the page nor the player is reported": async () => {
      play({ title: "Brano" }, "playing", { volume: 0.5 });
      await h.clock.advance(12000);
      h.eq(h.calls().filter((c) => c.cmd === "set_activity" || c.cmd === "media_state"), [], "reports");
    },
  };
  const reportedHere = {
    "the page and the player are reported": async () => {
      play({ title: "Brano" }, "playing", { volume: 0.5 });
      await h.clock.advance(1000);
      h.eq(h.calls("set_activity").length, 1, "set_activity calls");
      h.eq(h.calls("media_state").map((c) => c.args.title), ["Brano"], "media_state titles");
    },
  };

  // [page address, site origin, reported]
  const HOSTS = [
    ["https://site.it/a", "https://www.site.it", true],
    ["https://www.site.it/a", "https://www.site.it", true],
    ["https://radio.site.it/a", "https://www.site.it", true],
    ["https://site.it.example.org/a", "https://www.site.it", false],
    ["https://notsite.it/a", "https://www.site.it", false],
    ["https://discord.com/login", "https://localhost:8443", false],
  ];
  const hostScenarios = Object.fromEntries(HOSTS.map(([url, origin, reported]) => [
    "page at " + url + " for the site " + origin,
    { url, html: page("Pagina"), bridge: 1, setup() { window.__arSiteOrigin = origin; },
      cases: reported ? reportedHere : quietEverywhere },
  ]));

  const twiceCases = {
    "the page is reported once": async () => h.eq(h.calls("set_activity").length, 1, "set_activity calls"),
    "each send goes out once": async () => {
      h.clearCalls();
      window.arDesktop.setUnread(4);
      window.arDesktop.notify({ title: "x" });
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "F11", bubbles: true, cancelable: true }));
      h.eq(h.calls().map((c) => c.cmd), ["set_unread", "notify", "schermo_intero"], "commands");
    },
    "links and window opening go out once": async () => {
      h.clearCalls();
      const anchor = document.createElement("a");
      anchor.href = "https://example.org/";
      h.$("#area").append(anchor);
      anchor.addEventListener("click", (event) => event.preventDefault());
      anchor.click();
      h.eq(window.open("https://example.org/finestra"), null, "window.open result");
      h.sent("open_external", [{ url: "https://example.org/" }, { url: "https://example.org/finestra" }]);
    },
    "the player is reported once per change": async () => {
      h.eq(await tickWith({ title: "Uno" }, "playing", {}), [Object.assign({}, QUIET_PLAYER, { title: "Uno", playing: true })],
           "media_state");
    },
  };

  h.suite({
    scenarios: {
      "site page with a title": {
        url: "https://localhost:8443/forum/discussione-1", html: page("Forum"), bridge: 1, cases: presenceCases,
      },
      "site page without a title element": {
        url: "https://localhost:8443/senza-titolo", html: page(null), bridge: 1, cases: untitledCases,
      },
      "site player": { url: "https://localhost:8443/radio", html: page("Radio"), bridge: 1, cases: mediaCases },
      "embedded start page": { url: "ardesia-app://avvio/index.html", bridge: 1, cases: quietEverywhere },
      ...hostScenarios,
      "bridge injected twice": { url: "https://localhost:8443/forum/", html: page("Forum"), bridge: 2, cases: twiceCases },
    },
  });
})();
