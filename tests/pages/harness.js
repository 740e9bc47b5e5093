// Page-test harness. The runner injects it at document creation, before the
// test file, the bridge and the page's own scripts. It stands in for the
// shell's page API, replaces the page's timers with a clock the test moves
// by hand, and runs the cases of the current scenario.
//
// A test file calls window.__pageHarness.suite({scenarios: {NAME: {url,
// html?, bridge?, size?, setup?, cases: {CASE: async (h) => ...}}}}). Each
// scenario is a fresh page: `url` is loaded (or `html` shown under it) with
// `bridge` copies of the bridge injected; `setup(h)` runs at document
// creation, before the bridge and the page's scripts.
//
// A scenario with `pageApi: "webview2"` gets the shell's real page API
// (avvio/page_api.js) on its Windows transport instead of the stub below,
// over a stand-in chrome.webview (fake_webview.js) whose native side asks
// the same scripted answers; the runner then injects the stand-in, the page
// API and the bridge into frames too, as WebView2 does.
(function () {
  "use strict";
  const realSetTimeout = window.setTimeout.bind(window);
  const log = console.log.bind(console);
  const scenarioName = window.__pageScenario || "";
  window.__arSiteOrigin = "https://localhost:8443";

  // --- Errors the page lets escape -------------------------------------
  const pageErrors = [];
  window.addEventListener("error", (event) => pageErrors.push(event.message));
  window.addEventListener("unhandledrejection", (event) =>
    pageErrors.push("unhandled rejection: " + String(event.reason && event.reason.message || event.reason)));

  // --- Clock: timers and animation frames run only when the test advances it
  const timers = new Map();
  let now = 0;
  let nextTimerId = 1;
  let order = 0;

  function schedule(fn, delay, args, repeat) {
    if (typeof fn !== "function") throw new TypeError("the test clock runs functions only");
    const ms = Math.max(0, Number(delay) || 0);
    const id = nextTimerId++;
    timers.set(id, { fn, args, due: now + ms, every: repeat ? Math.max(1, ms) : 0, order: ++order });
    return id;
  }
  function cancel(id) { timers.delete(id); }
  function settle() { return new Promise((resolve) => realSetTimeout(resolve, 0)); }

  function nextDue(limit) {
    let found = null;
    for (const [id, timer] of timers) {
      if (timer.due > limit) continue;
      if (!found || timer.due < found.timer.due ||
          (timer.due === found.timer.due && timer.order < found.timer.order)) {
        found = { id, timer };
      }
    }
    return found;
  }

  async function advance(ms) {
    const end = now + ms;
    for (let next = nextDue(end); next; next = nextDue(end)) {
      const { id, timer } = next;
      now = timer.due;
      if (timer.every) {
        timer.due += timer.every;
        timer.order = ++order;
      } else {
        timers.delete(id);
      }
      try {
        timer.fn.apply(window, timer.args);
      } catch (error) {
        pageErrors.push(String(error && error.message || error));
      }
      await settle();
    }
    now = end;
    await settle();
  }

  window.setTimeout = (fn, delay, ...args) => schedule(fn, delay, args, false);
  window.setInterval = (fn, delay, ...args) => schedule(fn, delay, args, true);
  window.clearTimeout = cancel;
  window.clearInterval = cancel;
  window.requestAnimationFrame = (fn) => schedule(() => fn(now), 16, [], false);
  window.cancelAnimationFrame = cancel;

  // --- Shell stub: records every invoke, answers from a script ------------
  const REJECT = Object.freeze({ harness: "reject" });
  const THROW = Object.freeze({ harness: "throw" });
  const calls = [];
  const answers = new Map();
  const listeners = new Map();
  const clone = (value) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value)));

  // Records one call and gives its scripted answer.
  function answer(cmd, args) {
    calls.push({ cmd, args: clone(args) });
    const scripted = answers.has(cmd) ? answers.get(cmd) : null;
    return typeof scripted === "function" ? scripted(args) : scripted;
  }

  const shell = {
    invoke(cmd, args) {
      const answered = answer(cmd, args);
      if (answered === THROW) throw new Error("invoke threw for " + cmd);
      if (answered === REJECT) return Promise.reject(new Error("refused: " + cmd));
      return Promise.resolve(clone(answered));
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, []);
      listeners.get(event).push(handler);
      return () => listeners.set(event, listeners.get(event).filter((h) => h !== handler));
    },
  };
  Object.defineProperty(window, "__arShell", { value: shell, writable: true, configurable: true });

  let markers = 0;  // navigation markers asked so far
  let overTransport = false;  // the scenario runs the real page API over chrome.webview
  const fakeWebview = () => window.__fakeWebview;

  // --- Native input, carried out by the runner -----------------------------
  const pendingNative = new Set();
  let nextNativeId = 1;
  function native(request) {
    const id = nextNativeId++;
    pendingNative.add(id);
    log("@@native " + JSON.stringify(Object.assign({ id }, request)));
    return h.until(() => !pendingNative.has(id), "the runner to send " + request.type);
  }

  // --- Assertions ----------------------------------------------------------
  function show(value) {
    return value === undefined ? "undefined" : JSON.stringify(value);
  }

  const h = {
    REJECT,
    THROW,
    shell,
    navigations: [],
    clock: { advance, get now() { return now; } },
    settle,

    calls(cmd) { return calls.filter((c) => cmd === undefined || c.cmd === cmd); },
    clearCalls() {
      calls.length = 0;
      if (overTransport) fakeWebview().posted.length = 0;
    },
    respond(cmd, answer) { answers.set(cmd, answer); },
    // Over the transport the event travels as a message: await its delivery.
    fire(event, payload) {
      if (overTransport) return fakeWebview().emit(event, clone(payload));
      for (const handler of listeners.get(event) || []) handler(clone(payload));
      return Promise.resolve();
    },
    listenerCount(event) {
      if (overTransport) throw new Error("the real page API keeps its listeners to itself");
      return (listeners.get(event) || []).length;
    },

    // --- The Windows transport (scenarios with pageApi: "webview2") --------
    get webview() { return fakeWebview(); },
    // The messages the native side got since the last clearCalls(), parsed.
    posted() { return fakeWebview().posted.map((json) => JSON.parse(json)); },
    // Waits until every message on its way, in either direction, has arrived.
    delivered() { return h.until(() => fakeWebview().busy === 0, "the messages on their way"); },
    // The native side's answer to one call, as the application's reply
    // envelope (JSON text).
    answerCall(cmd, argsText) {
      let args;
      try {
        args = JSON.parse(argsText);
      } catch (_) {
        return JSON.stringify({ ok: false, error: "arguments are not JSON" });
      }
      const answered = answer(cmd, args);
      if (answered === THROW) throw new Error("a native side cannot throw into the page: " + cmd);
      if (answered === REJECT) return JSON.stringify({ ok: false, error: "refused: " + cmd });
      return JSON.stringify({ ok: true, value: answered === undefined ? null : answered });
    },

    $(selector) {
      const element = document.querySelector(selector);
      if (!element) throw new Error("no element matches " + selector);
      return element;
    },
    $$(selector) { return Array.from(document.querySelectorAll(selector)); },
    text(selector) { return h.$(selector).textContent; },

    eq(actual, expected, what) {
      if (show(actual) !== show(expected)) {
        throw new Error(what + ": expected " + show(expected) + ", got " + show(actual));
      }
    },
    ok(condition, what) {
      if (!condition) throw new Error(what);
    },
    // Checks the calls of one command made since the last clearCalls().
    sent(cmd, expectedArgs, what) {
      h.eq(h.calls(cmd).map((c) => c.args), expectedArgs, what || cmd + " calls");
    },

    // Bounded real-time wait, for work done outside the page (the runner).
    async until(condition, what, ms = 5000) {
      const deadline = performance.now() + ms;
      while (!condition()) {
        if (performance.now() > deadline) throw new Error("timed out waiting for " + what);
        await new Promise((resolve) => realSetTimeout(resolve, 10));
      }
    },

    native: {
      // A real left click at a point of the element, given as fractions of its box.
      click(element, fx = 0.5, fy = 0.5) {
        const box = element.getBoundingClientRect();
        return native({ type: "click", x: Math.round(box.left + box.width * fx),
                        y: Math.round(box.top + box.height * fy) });
      },
      key(key) { return native({ type: "key", key }); },
    },

    // The navigations the page asked for since the last call. A marker
    // navigation is asked last and awaited: the runner reports navigations in
    // the order they were asked, so none asked before it can still be on its way.
    async takeNavigations() {
      const marker = new URL("/__harness-marker-" + ++markers, location.href).href;
      location.assign(marker);
      await h.until(() => h.navigations.includes(marker), "the marker navigation");
      const taken = h.navigations.slice(0, h.navigations.indexOf(marker));
      h.navigations.length = 0;
      return taken;
    },

    // Called by the runner.
    navigated(url) { h.navigations.push(url); },
    nativeDone(id) { pendingNative.delete(id); },

    // --- Suite -------------------------------------------------------------
    // One case per table row: {name(row): (h) => body(h, ...row)}.
    each(rows, name, body) {
      const cases = {};
      for (const row of rows) {
        const caseName = name(...row);
        if (caseName in cases) throw new Error("two cases named " + caseName);
        cases[caseName] = (harness) => body(harness, ...row);
      }
      return cases;
    },
    show,
    suite(definition) {
      h.definition = definition;
      const scenario = current();
      if (!scenario) return;
      if (scenario.pageApi === "webview2") {
        // The page API and the site origin come from the shell's own script.
        overTransport = true;
        delete window.__arShell;
        delete window.__arSiteOrigin;
        h.shell = null;
      }
      (scenario.setup || (() => {}))(h);
    },
    describe() {
      return JSON.stringify(Object.entries(h.definition.scenarios).map(([name, s]) => ({
        name,
        url: s.url,
        html: s.html || "",
        bridge: s.bridge || 0,
        pageApi: s.pageApi || "",
        width: (s.size || [800, 600])[0],
        height: (s.size || [800, 600])[1],
        cases: Object.keys(s.cases).concat([NO_ERRORS]),
      })));
    },
    async run() {
      for (const [name, body] of Object.entries(current().cases)) {
        try {
          await body(h);
          log("@@result " + JSON.stringify({ case: name, ok: true }));
        } catch (error) {
          log("@@result " + JSON.stringify({ case: name, ok: false, message: String(error && error.message || error) }));
        }
      }
      log("@@result " + JSON.stringify({ case: NO_ERRORS, ok: pageErrors.length === 0,
                                         message: pageErrors.join(" | ") }));
      log("@@done");
    },
  };
  const NO_ERRORS = "no uncaught page errors";
  function current() {
    return scenarioName && h.definition ? h.definition.scenarios[scenarioName] : null;
  }

  window.__pageHarness = h;
})();
