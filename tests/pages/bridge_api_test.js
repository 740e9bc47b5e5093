// The bridge's page-facing object, rest mode and full screen, on a site page.
(function () {
  "use strict";
  const h = window.__pageHarness;
  const SITE_PAGE = "https://localhost:8443/forum/";
  const PAGE = "<!doctype html><html><head><title>Forum</title>" +
    "<style>@keyframes x{to{opacity:.5}}</style></head><body>" +
    "<button id='intero' style='width:200px;height:60px'>intero</button>" +
    "<div id='anima' style='animation:x 1s infinite'></div><video id='video'></video></body></html>";

  const UNREAD = [
    // [value given to setUnread, "n" sent]
    [7.9, 7],
    ["7.9", 7],
    [-3, 0],
    [-0.5, 0],
    ["abc", 0],
    ["12abc", 0],
    [null, 0],
    [undefined, 0],
    [{}, 0],
    [42, 42],
    [1e3, 1000],
  ];

  const EMPTY_NOTE = { title: "Ardesia", body: "", path: "", kind: "", id: "" };
  const NOTES = [
    // [label, value given to notify, arguments sent]
    ["null", null, EMPTY_NOTE],
    ["a text", "ciao", EMPTY_NOTE],
    ["a number", 5, EMPTY_NOTE],
    ["an empty object", {}, EMPTY_NOTE],
    ["all members", { title: "T", body: "B", path: "/p", kind: "mention", id: "n1" },
      { title: "T", body: "B", path: "/p", kind: "mention", id: "n1" }],
    ["false-like members", { title: "", body: 0, path: null, kind: false, id: undefined }, EMPTY_NOTE],
    ["non-text members", { title: 12, body: true, id: 99, extra: "x" },
      { title: "12", body: "true", path: "", kind: "", id: "99" }],
  ];

  const ANSWERS = [
    // [member, command, scripted answer, expected resolved value]
    ["storeUpdate", "stato_aggiornamento", true, true],
    ["storeUpdate", "stato_aggiornamento", false, false],
    ["storeUpdate", "stato_aggiornamento", h.REJECT, false],
    ["storeUpdate", "stato_aggiornamento", h.THROW, false],
    ["takeCrash", "crash_precedente", "panic in setup", "panic in setup"],
    ["takeCrash", "crash_precedente", null, null],
    ["takeCrash", "crash_precedente", h.REJECT, null],
    ["takeCrash", "crash_precedente", h.THROW, null],
  ];
  const answerName = (a) => (a === h.REJECT ? "a rejection" : a === h.THROW ? "a throw" : h.show(a));

  const MISSING_APIS = [
    ["no page API object", undefined],
    ["a page API without invoke", { listen() {} }],
  ];

  const SENDS = [
    // [member, its argument] — everything that sends without answering
    ["setUnread", 3],
    ["notify", { title: "x" }],
    ["openMiniPlayer"],
    ["openStoreUpdate"],
  ];

  const REST_IGNORED = [["the text true", "true"], ["1", 1], ["no argument", undefined], ["null", null]];

  function restStyles() { return h.$$("#ar-app-rest"); }

  function dispatchKey(key) {
    const seenByPage = [];
    const pageListener = (event) => seenByPage.push(event.key);
    window.addEventListener("keydown", pageListener);
    const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    window.removeEventListener("keydown", pageListener);
    return { prevented: event.defaultPrevented, seenByPage };
  }

  async function withShell(replacement, body) {
    const saved = window.__arShell;
    window.__arShell = replacement;
    try {
      await body();
    } finally {
      window.__arShell = saved;
    }
  }

  const objectCases = Object.assign({
    "publishes the desktop object": async () => {
      const desktop = window.arDesktop;
      h.eq(desktop.isDesktop, true, "isDesktop");
      h.eq(desktop.platform, "altro", "platform on a non-Windows user agent");
      for (const member of ["setUnread", "notify", "openMiniPlayer", "storeUpdate", "openStoreUpdate", "takeCrash"]) {
        h.eq(typeof desktop[member], "function", member);
      }
    },
  },
  h.each(UNREAD, (given, sent) => "setUnread(" + h.show(given) + ") sends " + sent, async (_, given, sent) => {
    h.clearCalls();
    window.arDesktop.setUnread(given);
    h.sent("set_unread", [{ n: sent }]);
  }),
  h.each(NOTES, (label) => "notify with " + label, async (_, label, given, sent) => {
    h.clearCalls();
    window.arDesktop.notify(given);
    h.sent("notify", [sent]);
    h.eq(Object.keys(h.calls("notify")[0].args), ["title", "body", "path", "kind", "id"], "member order");
  }),
  {
    "openMiniPlayer and openStoreUpdate send their command with an empty object": async () => {
      h.clearCalls();
      window.arDesktop.openMiniPlayer();
      window.arDesktop.openStoreUpdate();
      h.eq(h.calls(), [{ cmd: "apri_lettore", args: {} }, { cmd: "apri_store", args: {} }], "calls");
    },
  },
  h.each(ANSWERS, (member, command, answer, expected) =>
    member + " gives " + h.show(expected) + " when the shell gives " + answerName(answer),
  async (_, member, command, answer, expected) => {
    h.clearCalls();
    h.respond(command, answer);
    const promise = window.arDesktop[member]();
    h.ok(promise instanceof Promise, member + " returns a promise");
    h.eq(await promise, expected, member);
    h.sent(command, [{}]);
    h.respond(command, null);
  }),
  h.each(MISSING_APIS, (label) => "with " + label + " nothing is sent and the promises settle at once",
    async (_, label, replacement) => {
      h.clearCalls();
      await withShell(replacement, async () => {
        for (const [member, argument] of SENDS) window.arDesktop[member](argument);
        h.eq(await window.arDesktop.storeUpdate(), false, "storeUpdate");
        h.eq(await window.arDesktop.takeCrash(), null, "takeCrash");
      });
      h.eq(h.calls(), [], "calls that reached the earlier page API");
    }),
  {
    "a throwing or refusing invoke never escapes a send": async () => {
      for (const failure of [h.THROW, h.REJECT]) {
        for (const cmd of ["set_unread", "notify", "apri_lettore", "apri_store"]) h.respond(cmd, failure);
        for (const [member, argument] of SENDS) window.arDesktop[member](argument);
      }
      for (const cmd of ["set_unread", "notify", "apri_lettore", "apri_store"]) h.respond(cmd, null);
      await h.settle();
    },
  });

  const restCases = Object.assign({
    "rest mode on adds the pausing style to the head": async () => {
      window.__arAppRest(true);
      const styles = restStyles();
      h.eq(styles.length, 1, "rest styles");
      h.eq(styles[0].parentNode, document.head, "parent is the head");
      h.eq(styles[0].textContent,
        "*,*::before,*::after{animation-play-state:paused!important;transition:none!important}video{visibility:hidden}",
        "style text");
      h.eq(getComputedStyle(h.$("#anima")).animationPlayState, "paused", "page animation");
      h.eq(getComputedStyle(h.$("#video")).visibility, "hidden", "video");
    },
    "rest mode on twice keeps one style": async () => {
      window.__arAppRest(true);
      h.eq(restStyles().length, 1, "rest styles");
    },
  },
  h.each(REST_IGNORED, (label) => "rest mode with " + label + " changes nothing", async (_, label, value) => {
    window.__arAppRest(value);
    h.eq(restStyles().length, 1, "rest styles while on");
    window.__arAppRest(false);
    window.__arAppRest(value);
    h.eq(restStyles().length, 0, "rest styles while off");
    window.__arAppRest(true);
  }),
  {
    "rest mode off removes the style and the page runs again": async () => {
      window.__arAppRest(false);
      h.eq(restStyles().length, 0, "rest styles");
      h.eq(getComputedStyle(h.$("#anima")).animationPlayState, "running", "page animation");
      window.__arAppRest(false);
      h.eq(restStyles().length, 0, "rest styles after a second off");
    },
    "rest mode on a document without a head uses the document element": async () => {
      document.head.remove();
      window.__arAppRest(true);
      h.eq(restStyles().map((s) => s.parentNode), [document.documentElement], "parent");
      window.__arAppRest(false);
      h.eq(restStyles().length, 0, "rest styles");
    },
  });

  const screenCases = {
    "F11 toggles full screen and keeps its default action from the browser": async () => {
      h.clearCalls();
      const first = dispatchKey("F11");
      const second = dispatchKey("F11");
      h.eq([first.prevented, second.prevented], [true, true], "default prevented");
      h.eq(first.seenByPage.concat(second.seenByPage), ["F11", "F11"], "the page's own handlers still see it");
      h.sent("schermo_intero", [{ on: null }, { on: null }]);
    },
    "other keys pass untouched": async () => {
      h.clearCalls();
      for (const key of ["F10", "f11", "Escape"]) h.eq(dispatchKey(key).prevented, false, key + " prevented");
      h.eq(h.calls(), [], "calls");
    },
    "a real F11 key press toggles full screen": async () => {
      h.clearCalls();
      await h.native.key("F11");
      await h.until(() => h.calls("schermo_intero").length === 1, "schermo_intero");
      h.sent("schermo_intero", [{ on: null }]);
    },
    "the page's own full screen follows to the window and back": async () => {
      h.clearCalls();
      h.$("#intero").onclick = () => document.documentElement.requestFullscreen();
      await h.native.click(h.$("#intero"));
      await h.until(() => h.calls("schermo_intero").length === 1, "entering full screen");
      await document.exitFullscreen();
      await h.until(() => h.calls("schermo_intero").length === 2, "leaving full screen");
      h.sent("schermo_intero", [{ on: true }, { on: false }]);
    },
  };

  h.suite({
    scenarios: {
      "site page": { url: SITE_PAGE, html: PAGE, bridge: 1, cases: objectCases },
      "rest mode": { url: SITE_PAGE, html: PAGE, bridge: 1, cases: restCases },
      "full screen": { url: SITE_PAGE, html: PAGE, bridge: 1, cases: screenCases },
      "Windows user agent": {
        url: SITE_PAGE,
        html: PAGE,
        bridge: 1,
        setup() {
          const windowsAgent = navigator.userAgent.replace(/\(X11; Linux[^)]*\)/, "(Windows NT 10.0; Win64; x64)");
          Object.defineProperty(navigator, "userAgent", { get: () => windowsAgent });
        },
        cases: {
          "platform is windows": async () => h.eq(window.arDesktop.platform, "windows", "platform"),
        },
      },
      "page API missing at injection": {
        url: SITE_PAGE,
        html: PAGE,
        bridge: 1,
        setup() { delete window.__arShell; },
        cases: {
          "the bridge starts, answers its promises and its feeds stay quiet": async () => {
            h.eq(await window.arDesktop.storeUpdate(), false, "storeUpdate");
            h.eq(await window.arDesktop.takeCrash(), null, "takeCrash");
            window.arDesktop.setUnread(2);
            await h.clock.advance(6000);
          },
          "a page API that shows up later is used": async () => {
            window.__arShell = h.shell;
            window.arDesktop.setUnread(2);
            h.sent("set_unread", [{ n: 2 }]);
          },
        },
      },
    },
  });
})();
