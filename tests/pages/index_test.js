// The start page: where the site opens, and the probe and retry screen offline.
(function () {
  "use strict";
  const h = window.__pageHarness;
  const SITE = "https://localhost:8443";
  const HOME = SITE + "/?app=desktop";
  const WAITING = ["Metto su il disco…", "Un attimo e ci siamo."];
  const OFFLINE = ["Niente connessione", "Controlla internet e riprova: il disco riparte da dove eri."];

  // The network as the page sees it: navigator.onLine and fetch, played by the test.
  function fakeNetwork(online) {
    window.__online = online;
    window.__probes = [];
    Object.defineProperty(navigator, "onLine", { get: () => window.__online, configurable: true });
    window.fetch = (url, init) => new Promise((resolve, reject) => {
      window.__probes.push({ url: String(url), init, resolve, reject });
      const signal = init && init.signal;
      if (signal) signal.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
    });
  }
  const probes = () => window.__probes;

  function screen() {
    const button = h.$("#riprova");
    return {
      texts: [h.text("#titolo"), h.text("#testo")],
      button: getComputedStyle(button).visibility,
    };
  }
  const expectScreen = (texts, button) => h.eq(screen(), { texts, button }, "screen");

  // [label, query of the page, address opened]
  const TARGETS = [
    ["no p", "", HOME],
    ["an empty p", "?p=", HOME],
    ["a site path", "?p=/forum/discussione-12", SITE + "/forum/discussione-12"],
    ["every allowed character", "?p=/aZ-09_./x/", SITE + "/aZ-09_./x/"],
    ["the root", "?p=/", SITE + "/"],
    ["two leading slashes", "?p=//evil.example/x", HOME],
    ["encoded leading slashes", "?p=%2F%2Fevil.example", HOME],
    ["a space", "?p=/a%20b", HOME],
    ["a question mark", "?p=/a?b=1", HOME],
    ["no leading slash", "?p=forum", HOME],
    ["a letter outside ASCII", "?p=/caff%C3%A8", HOME],
    ["a backslash", "?p=/a%5Cb", HOME],
    ["a colon", "?p=/a:b", HOME],
    ["another origin", "?p=https://evil.example/", HOME],
  ];

  const targetScenarios = Object.fromEntries(TARGETS.map(([label, query, address]) => [
    "online with " + label,
    {
      url: "ardesia-app://avvio/index.html" + query,
      setup() { fakeNetwork(true); },
      cases: {
        ["opens " + address + " at once without a probe"]: async () => {
          h.eq(await h.takeNavigations(), [address], "navigations");
          h.eq(probes().length, 0, "probe requests");
        },
      },
    },
  ]));

  const offlineCases = {
    "the page shows the waiting screen": async () => {
      h.eq(document.title, "Ardesia", "document title");
      h.eq(h.text(".sopra"), "Ardesia", "small heading");
      expectScreen(WAITING, "hidden");
      h.eq(h.text("#riprova"), "Riprova", "button text");
      h.ok(h.$("#riprova").getBoundingClientRect().height > 0, "the hidden button keeps its place");
    },
    "one probe of the manifest is made": async () => {
      h.eq(probes().map((p) => [p.url, p.init.mode, p.init.cache]),
           [[SITE + "/manifest.webmanifest", "no-cors", "no-store"]], "probe requests");
      h.ok(probes()[0].init.signal instanceof AbortSignal, "the probe can be aborted");
      h.eq(await h.takeNavigations(), [], "navigations");
    },
    "a probe that hangs is cut after 8000 ms": async () => {
      await h.clock.advance(7999);
      h.eq(probes()[0].init.signal.aborted, false, "aborted before 8000 ms");
      expectScreen(WAITING, "hidden");
      await h.clock.advance(1);
      h.eq(probes()[0].init.signal.aborted, true, "aborted at 8000 ms");
      expectScreen(OFFLINE, "visible");
    },
    "Riprova probes again behind the waiting screen": async () => {
      h.$("#riprova").click();
      h.eq(probes().length, 2, "probe requests");
      expectScreen(WAITING, "hidden");
    },
    "a network error shows the offline screen": async () => {
      probes()[1].reject(new TypeError("Failed to fetch"));
      await h.settle();
      expectScreen(OFFLINE, "visible");
      h.eq(await h.takeNavigations(), [], "navigations");
    },
    "any answer, whatever its status, opens the site in place of the page": async () => {
      h.$("#riprova").click();
      probes()[2].resolve(new Response(null, { status: 503 }));
      await h.settle();
      h.eq(await h.takeNavigations(), [SITE + "/forum/x"], "navigations");
    },
    "the timer of a probe that answered is stopped": async () => {
      await h.clock.advance(8000);
      h.eq(probes()[2].init.signal.aborted, false, "aborted");
    },
  };

  const reconnectCases = {
    "the online event probes and opens the site without a click": async () => {
      probes()[0].reject(new TypeError("Failed to fetch"));
      await h.settle();
      expectScreen(OFFLINE, "visible");
      window.__online = true;
      window.dispatchEvent(new Event("online"));
      h.eq(probes().length, 2, "probe requests");
      expectScreen(WAITING, "hidden");
      probes()[1].resolve(new Response(null, { status: 200 }));
      await h.settle();
      h.eq(await h.takeNavigations(), [HOME], "navigations");
    },
  };

  const overlapCases = {
    "of two probes at once the first that answers opens the site": async () => {
      h.$("#riprova").click();
      h.eq(probes().length, 2, "probe requests");
      probes()[1].resolve(new Response(null, { status: 200 }));
      await h.settle();
      h.eq(await h.takeNavigations(), [SITE + "/profilo/"], "navigations");
    },
  };

  h.suite({
    scenarios: {
      ...targetScenarios,
      "offline at start": {
        url: "ardesia-app://avvio/index.html?p=/forum/x",
        setup() { fakeNetwork(false); },
        cases: offlineCases,
      },
      "offline, then the connection returns": {
        url: "ardesia-app://avvio/index.html",
        setup() { fakeNetwork(false); },
        cases: reconnectCases,
      },
      "overlapping probes": {
        url: "ardesia-app://avvio/index.html?p=/profilo/",
        setup() { fakeNetwork(false); },
        cases: overlapCases,
      },
    },
  });
})();
