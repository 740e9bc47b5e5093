// The shell's page API on its Windows transport (avvio/page_api.js over
// chrome.webview, the native side played by fake_webview.js): calls and
// replies, events, refusals, drag regions; the bridge and the embedded pages
// on it; and frames, which get none of it.
(function () {
  "use strict";
  const h = window.__pageHarness;
  const SITE = "https://localhost:8443";
  const SITE_PAGE = SITE + "/forum/";
  const PAGE = "<!doctype html><html><head><title>Forum</title></head><body>" +
    "<div id='regione' data-ar-drag-region style='width:300px;height:120px'>" +
    "<span id='dentro'>testo</span><button id='bottone'>b</button><input id='campo'>" +
    "<a id='collegamento' href='#x'>a</a></div>" +
    "<div id='fuori' style='width:300px;height:60px'>fuori</div></body></html>";
  const api = () => window.__arShell;

  // The message the page API posts for a call, as the shell reads it.
  const callText = (id, command, argsText) =>
    '{"id":' + id + ',"command":' + JSON.stringify(command) + ',"args":' + JSON.stringify(argsText) + "}";

  async function refusedAtOnce(promise) {
    let settled = "pending";
    promise.then(() => { settled = "resolved"; }, () => { settled = "rejected"; });
    await h.settle();
    return settled;
  }

  // [label, arguments given to invoke, their text in the message]
  const ARGS = [
    ["no arguments", undefined, "{}"],
    ["null", null, "{}"],
    ["an object", { n: 3, testo: "Caffè ☕" }, '{"n":3,"testo":"Caffè ☕"}'],
    ["an array, for the application to refuse", [1, 2], "[1,2]"],
    ["a text", "x", '"x"'],
  ];

  // [label, arguments with no JSON form]
  const NO_JSON_FORM = [
    ["a cycle", () => { const a = {}; a.self = a; return a; }],
    ["a function", () => () => 1],
    ["a big integer", () => ({ n: 10n })],
    ["a symbol", () => Symbol("x")],
  ];

  // [label, a command name whose conversion to text throws]
  const NAMES_WITHOUT_TEXT = [
    ["an object whose toString throws", () => ({ toString() { throw new Error("no"); } })],
    ["an object whose conversion throws", () => ({ [Symbol.toPrimitive]() { throw new Error("no"); } })],
    ["an object with no conversion", () => Object.create(null)],
  ];

  // [label, message the native side sends, whether it names the waiting call]
  const STRAY_MESSAGES = [
    ["null", () => null],
    ["a text", () => "risposta"],
    ["an array", (reply) => [reply]],
    ["an empty object", () => ({})],
    ["another id", (reply) => ({ id: reply.id + 1000, reply: reply.reply })],
    ["the id as text", (reply) => ({ id: String(reply.id), reply: reply.reply })],
    ["a reply that is not text", (reply) => ({ id: reply.id, reply: JSON.parse(reply.reply) })],
  ];

  // [label, element, mouse button, moves the window]
  const PRESSES = [
    ["the drag region", "#regione", 0, true],
    ["plain text inside it", "#dentro", 0, true],
    ["a button inside it", "#bottone", 0, false],
    ["a field inside it", "#campo", 0, false],
    ["a link inside it", "#collegamento", 0, false],
    ["the region with the right button", "#regione", 2, false],
    ["outside the region", "#fuori", 0, false],
  ];

  // Arguments that make the call's message exactly `bytes` long, for call `id`.
  function argsOfSize(id, bytes) {
    const frame = callText(id, "notify", JSON.stringify({ t: "" })).length;
    return { t: "a".repeat(bytes - frame) };
  }

  const apiCases = Object.assign({
    "publishes a frozen page API and the site origin": async () => {
      const descriptor = Object.getOwnPropertyDescriptor(window, "__arShell");
      h.eq([descriptor.writable, descriptor.configurable], [false, false], "writable, configurable");
      h.ok(Object.isFrozen(api()), "the object is frozen");
      h.eq(["invoke", "listen", "__deliver"].map((m) => typeof api()[m]), ["function", "function", "function"],
           "members");
      const kept = api();
      h.ok((() => { try { window.__arShell = {}; return false; } catch (_) { return true; } })(),
           "assigning throws");
      h.ok((() => { try { delete window.__arShell; return false; } catch (_) { return true; } })(),
           "deleting throws");
      h.eq(api() === kept, true, "the same object stays");
      h.eq(window.__arSiteOrigin, SITE, "site origin");
    },
    "a call goes out as one message and the reply settles its promise": async () => {
      h.clearCalls();
      h.respond("stato_aggiornamento", { nuova: true });
      const value = await api().invoke("stato_aggiornamento", { a: [1, "è"] });
      h.eq(value, { nuova: true }, "resolved value");
      const [message] = h.posted();
      h.eq(h.webview.posted, [callText(message.id, "stato_aggiornamento", '{"a":[1,"è"]}')], "message text");
      h.sent("stato_aggiornamento", [{ a: [1, "è"] }]);
    },
    "ids count up and each reply settles its own call, in whatever order": async () => {
      h.clearCalls();
      for (const command of ["a", "b", "c"]) h.respond(command, command.toUpperCase());
      h.webview.held = [];
      const settled = [];
      const calls = ["a", "b", "c"].map((command) =>
        api().invoke(command).then((value) => { settled.push(command); return value; }));
      await h.delivered();
      await h.webview.releaseHeld([2, 0, 1]);
      h.eq(await Promise.all(calls), ["A", "B", "C"], "values");
      h.eq(settled, ["c", "a", "b"], "order settled");
      const ids = h.posted().map((m) => m.id);
      h.eq([ids[1] - ids[0], ids[2] - ids[1]], [1, 1], "ids one apart");
    },
    "a refusal rejects with the application's error text": async () => {
      h.respond("apri_app", h.REJECT);
      let error = null;
      await api().invoke("apri_app").catch((e) => { error = e; });
      h.ok(error instanceof Error, "rejected with an Error");
      h.eq(error.message, "refused: apri_app", "message");
      h.respond("apri_app", null);
    },
    "a call over 64 KiB of message is refused at once; one at the bound goes out": async () => {
      h.clearCalls();
      await api().invoke("probe");
      const next = h.posted()[0].id + 1;
      h.eq(await api().invoke("notify", argsOfSize(next, 64 * 1024)), null, "at the bound");
      h.eq(await refusedAtOnce(api().invoke("notify", argsOfSize(next + 1, 64 * 1024 + 1))), "rejected",
           "one byte over");
      h.eq(await refusedAtOnce(api().invoke("notify", { t: "è".repeat(40000) })), "rejected",
           "over in UTF-8 bytes though under in letters");
      await h.delivered();
      h.eq(h.posted().map((m) => m.command), ["probe", "notify"], "messages sent");
    },
    "replies to no waiting call change nothing, and the right one still settles": async () => {
      h.webview.held = [];
      let settled = false;
      const call = api().invoke("x").then(() => { settled = true; });
      await h.delivered();
      const [reply] = h.webview.held;
      h.webview.held = null;
      for (const [, make] of STRAY_MESSAGES) await h.webview.toPage(make(reply));
      await h.settle();
      h.eq(settled, false, "settled by a stray message");
      await h.webview.toPage(reply);
      await call;
      h.eq(settled, true, "settled by its reply");
      await h.webview.toPage(reply);
    },
    "an event reaches each listener of its name in order, and only those": async () => {
      const heard = [];
      const stop = api().listen("ar-musica", (p) => heard.push(["primo", p]));
      api().listen("ar-musica", () => { throw new Error("a listener that fails"); });
      api().listen("ar-musica", (p) => heard.push(["secondo", p]));
      api().listen("altro", (p) => heard.push(["altro", p]));
      await h.fire("ar-musica", { titolo: "T" });
      await h.fire("nessuno", { titolo: "U" });
      h.eq(heard, [["primo", { titolo: "T" }], ["secondo", { titolo: "T" }]], "heard");
      stop();
      await h.fire("ar-musica", null);
      h.eq(heard.slice(2), [["secondo", null]], "after one stopped listening");
    },
    "a real press on the drag region moves the window": async () => {
      h.clearCalls();
      const drags = h.webview.drags;
      await h.native.click(h.$("#regione"), 0.9, 0.9);
      await h.delivered();
      h.eq(h.webview.drags - drags, 1, "drags");
      h.eq(h.webview.posted, ['{"drag":true}'], "messages");
    },
  },
  h.each(ARGS, (label) => "arguments as " + label + " go as their JSON text", async (_, label, given, text) => {
    h.clearCalls();
    await api().invoke("notify", given);
    h.eq(h.posted().map((m) => m.args), [text], "args text");
  }),
  h.each(NO_JSON_FORM, (label) => "arguments with " + label + " are refused at once and not sent",
    async (_, label, make) => {
      h.clearCalls();
      h.eq(await refusedAtOnce(api().invoke("notify", make())), "rejected", "call");
      await h.delivered();
      h.eq(h.webview.posted, [], "messages");
    }),
  h.each(NAMES_WITHOUT_TEXT, (label) => "a command name of " + label + " is refused at once and not sent",
    async (_, label, make) => {
      h.clearCalls();
      let outcome;
      try {
        outcome = await refusedAtOnce(api().invoke(make(), {}));
      } catch (_) {
        outcome = "thrown";
      }
      h.eq(outcome, "rejected", "call");
      await h.delivered();
      h.eq(h.webview.posted, [], "messages");
    }),
  h.each(PRESSES, (label, _, button, moves) => "a press on " + label + (moves ? " moves" : " does not move") +
    " the window", async (_, label, selector, button, moves) => {
    h.clearCalls();
    const press = new MouseEvent("mousedown", { button, bubbles: true, cancelable: true });
    h.$(selector).dispatchEvent(press);
    await h.delivered();
    h.eq(h.posted(), moves ? [{ drag: true }] : [], "messages");
    h.eq(press.defaultPrevented, moves, "the page's own press prevented");
  }));

  const bridgeCases = {
    "the presence feed reports the page at load": async () => {
      await h.delivered();
      h.sent("set_activity", [{ title: "Forum", path: "/forum/" }]);
    },
    "the desktop object's sends reach the native side": async () => {
      h.clearCalls();
      window.arDesktop.setUnread(3);
      window.arDesktop.openMiniPlayer();
      await h.delivered();
      h.eq(h.calls(), [{ cmd: "set_unread", args: { n: 3 } }, { cmd: "apri_lettore", args: {} }], "calls");
    },
    "storeUpdate and takeCrash give the native side's answers": async () => {
      h.respond("stato_aggiornamento", true);
      h.respond("crash_precedente", "panic in setup");
      h.eq([await window.arDesktop.storeUpdate(), await window.arDesktop.takeCrash()], [true, "panic in setup"],
           "answers");
    },
    "refusals give their fallbacks": async () => {
      h.respond("stato_aggiornamento", h.REJECT);
      h.respond("crash_precedente", h.REJECT);
      h.eq([await window.arDesktop.storeUpdate(), await window.arDesktop.takeCrash()], [false, null],
           "fallbacks");
    },
  };

  const playerCases = {
    "shows the state the native side answered at load": async () => {
      await h.delivered();
      h.sent("media_stato", [{}]);
      h.eq([h.text("#titolo"), h.text("#artista"), h.text("#durata")], ["Brano", "Artista", "1:15"], "screen");
    },
    "an ar-musica event from the native side updates it": async () => {
      await h.fire("ar-musica", { titolo: "Altro", artista: "", durata: 0 });
      h.eq([h.text("#titolo"), h.text("#artista"), h.text("#durata")], ["Altro", "Ardesia", "—:—"], "screen");
    },
    "its buttons send their commands": async () => {
      h.clearCalls();
      h.$("#play").click();
      h.$("#chiudi").click();
      await h.delivered();
      h.eq(h.calls().map((c) => c.cmd), ["media_toggle", "lettore_chiudi"], "commands");
    },
    "a real press on the disc moves the window, one on the volume slider does not": async () => {
      h.clearCalls();
      await h.native.click(h.$("#copertina"));
      await h.native.click(h.$("#volume"));
      await h.delivered();
      h.eq(h.posted().filter((m) => m.drag), [{ drag: true }], "drags");
    },
  };

  const menuCases = {
    "draws the state the native side answered and sends its actions": async () => {
      await h.delivered();
      await h.settle();
      h.eq(h.text("#avvio-nome"), "Avvia con Windows", "sign-in label");
      h.eq(h.$$("#gruppi [data-a]").map((row) => row.dataset.a), ["pref:ticket"], "group switches");
      h.clearCalls();
      h.$("[data-a='pref:ticket']").click();
      await h.delivered();
      h.sent("menu_azione", [{ id: "pref:ticket" }]);
    },
  };

  const startCases = {
    "opens the site origin the page API publishes": async () => {
      h.eq(await h.takeNavigations(), [SITE + "/?app=desktop"], "navigations");
    },
  };

  // The frame is a real embedded page, same origin as the top one, so the
  // test can look inside it; its scripts call the page API at load and its
  // body is a drag region.
  const frame = () => h.$("#cornice").contentWindow;
  const frameCases = {
    "the frame's document runs the shell's scripts and gets no page API, bridge or origin": async () => {
      await h.until(() => frame().document.readyState === "complete" && frame().document.getElementById("titolo"),
                    "the framed page");
      h.ok(frame().__fakeWebview, "the stand-in reached the frame, so the scripts after it ran there");
      h.eq([typeof frame().__arShell, typeof frame().arDesktop, typeof frame().__arSiteOrigin],
           ["undefined", "undefined", "undefined"], "page API, bridge, site origin");
    },
    "nothing the framed page does is sent": async () => {
      let pressed = 0;
      frame().document.addEventListener("mousedown", () => pressed++);
      await h.native.click(h.$("#cornice"), 0.5, 0.3);
      await h.until(() => pressed === 1, "the press in the frame");
      frame().document.getElementById("play").click();
      h.eq(frame().__fakeWebview.posted, [], "messages of the frame");
    },
    "the top document keeps its page API": async () => {
      h.respond("apri_app", "sì");
      h.eq(await api().invoke("apri_app"), "sì", "answer");
      h.eq(typeof window.arDesktop, "object", "bridge");
    },
  };

  const WEBVIEW2 = "webview2";
  h.suite({
    scenarios: {
      "page API": { url: SITE_PAGE, html: PAGE, pageApi: WEBVIEW2, cases: apiCases },
      "bridge": {
        url: SITE_PAGE,
        html: "<!doctype html><html><head><title>Forum</title></head><body></body></html>",
        bridge: 1,
        pageApi: WEBVIEW2,
        cases: bridgeCases,
      },
      "mini player": {
        url: "ardesia-app://avvio/lettore.html",
        size: [400, 150],
        pageApi: WEBVIEW2,
        setup() { h.respond("media_stato", { titolo: "Brano", artista: "Artista", durata: 75, avanzamento: 1 }); },
        cases: playerCases,
      },
      "quick menu": {
        url: "ardesia-app://avvio/menu.html",
        size: [304, 720],
        pageApi: WEBVIEW2,
        setup() {
          h.respond("menu_stato", {
            nonLette: 0, store: false, nuovaVersione: false, avvio: true, avvioEtichetta: "Avvia con Windows",
            gruppi: [{ id: "ticket", label: "Ticket", on: true }], suoni: true, silenzio: 0, orari: ["Mai"],
            discord: false, musica: { titolo: "", artista: "", suona: false, copertina: "" }, versione: "0.5.5",
          });
        },
        cases: menuCases,
      },
      "start page": {
        url: "ardesia-app://avvio/index.html",
        pageApi: WEBVIEW2,
        setup() { Object.defineProperty(navigator, "onLine", { get: () => true, configurable: true }); },
        cases: startCases,
      },
      "frames": {
        url: "ardesia-app://avvio/cornice.html",
        html: "<!doctype html><html><body><iframe id='cornice' src='lettore.html' " +
              "style='width:400px;height:150px;border:0'></iframe></body></html>",
        bridge: 1,
        pageApi: WEBVIEW2,
        cases: frameCases,
      },
    },
  });
})();
