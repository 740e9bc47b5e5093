// The quick menu page: what it shows from menu_stato and what it sends.
(function () {
  "use strict";
  const h = window.__pageHarness;
  const URL = "ardesia-app://avvio/menu.html";
  const SIZE = [304, 720];
  const STATO = {
    nonLette: 3,
    store: false,
    nuovaVersione: false,
    avvio: true,
    avvioEtichetta: "Avvia con Windows",
    gruppi: [
      { id: "ticket", label: "Ticket", on: true },
      { id: "menzioni", label: "Menzioni e risposte", on: false },
      { id: "voti", label: "Voti e premi", on: true },
      { id: "eventi", label: "Eventi e serate", on: true },
      { id: "altro", label: "Altre notifiche", on: false },
    ],
    suoni: true,
    silenzio: 2,
    orari: ["Mai", "Dalle 22 alle 7", "Dalle 23 alle 8", "Da mezzanotte alle 9"],
    discord: false,
    musica: { titolo: "Brano", artista: "Artista", suona: true, copertina: "https://cdn.example/c.jpg" },
    versione: "0.5.5",
  };
  const stato = (changes, musica) =>
    Object.assign({}, STATO, changes, { musica: Object.assign({}, STATO.musica, musica) });

  async function show(state) {
    h.respond("menu_stato", state);
    window.__arMenu.aggiorna();
    await h.settle();
  }
  const switchState = (el) => [el.getAttribute("aria-checked"), el.classList.contains("on")];
  const brano = () => h.$("#brano");
  const card = () => h.$("#carta");

  const PAGE_ACTIONS = [
    "store_agg", "apri", "musica", "lettore", "pag:/quiz/", "pag:/classifiche/", "pag:/profilo/",
    "pag:/notifications/", "pref:ticket", "pref:menzioni", "pref:voti", "pref:eventi", "pref:altro", "pref:suoni",
    "silenzio:0", "silenzio:1", "silenzio:2", "silenzio:3", "pref:discord", "avvio", "ricarica", "aggiorna", "esci",
  ];

  // [action, visible label, tooltip]
  const LABELS = [
    ["apri", "ArdesiaBrano · Artista", "Apri Ardesia (Ctrl+Alt+V)"],
    ["musica", "", "Play / pausa (Ctrl+Alt+M)"],
    ["lettore", "", "Mini lettore"],
    ["pag:/quiz/", "Giochi del giorno", ""],
    ["pag:/classifiche/", "Classifiche", ""],
    ["pag:/profilo/", "Il mio profilo", ""],
    ["pag:/notifications/", "Notifiche3", ""],
    ["pref:suoni", "Suoni delle notifiche", ""],
    ["pref:discord", "Mostra il tuo stato su Discord", ""],
    ["avvio", "Avvia con Windows", ""],
    ["ricarica", "Ricarica", "Ricarica la pagina"],
    ["aggiorna", "Aggiorna", "Controlla se c'è una versione nuova"],
    ["esci", "Esci", "Chiudi del tutto l'app"],
    ["store_agg", "È uscita una nuova versioneAggiornala dal Microsoft Store", ""],
  ];

  // [label, nonLette, badge text, shown]
  const BADGES = [
    ["0", 0, "0", false],
    ["1", 1, "1", true],
    ["99", 99, "99", true],
    ["100", 100, "99+", true],
    ["missing", undefined, "0", false],
  ];

  // [titolo, artista, track line]
  const TRACKS = [
    ["Brano", "Artista", "Brano · Artista"],
    ["Brano", "", "Brano"],
    ["", "Artista", "Apri l'app"],
    ["", "", "Apri l'app"],
  ];

  // [label, copertina, disc label background]
  const COVERS = [
    ["a plain address", "https://cdn.example/a.jpg", 'url("https://cdn.example/a.jpg")'],
    ["double quotes", 'https://cdn.example/a"b".jpg', 'url("https://cdn.example/ab.jpg")'],
    ["no cover", "", "none"],
  ];

  // [store, nuovaVersione, suona]
  const CLASSES = [[false, false, false], [true, false, true], [true, true, false], [false, true, true]];

  // [extra width past the line, scrolling, duration]
  const SCROLLS = [[90, true, "9s"], [20, true, "6s"], [0, false, null], [-10, false, null]];

  const showCases = Object.assign({
    "asks the state at load and shows it": async () => {
      h.eq(h.calls("menu_stato").map((c) => c.args), [{}], "menu_stato calls");
      h.eq(h.$$("#gruppi [data-a]").map((row) => [row.textContent, row.dataset.a, ...switchState(row)]), [
        ["Ticket", "pref:ticket", "true", true],
        ["Menzioni e risposte", "pref:menzioni", "false", false],
        ["Voti e premi", "pref:voti", "true", true],
        ["Eventi e serate", "pref:eventi", "true", true],
        ["Altre notifiche", "pref:altro", "false", false],
      ], "group switches");
      h.eq(["#suoni", "#discord", "#avvio"].map((s) => switchState(h.$(s))),
           [["true", true], ["false", false], ["true", true]], "other switches");
      h.eq(h.$$("#orari .chip").map((c) => [c.textContent, c.dataset.a, c.classList.contains("scelto")]), [
        ["Mai", "silenzio:0", false], ["Dalle 22 alle 7", "silenzio:1", false],
        ["Dalle 23 alle 8", "silenzio:2", true], ["Da mezzanotte alle 9", "silenzio:3", false],
      ], "quiet-hour chips");
    },
    "each refresh measures the card": async () => {
      h.clearCalls();
      await show(STATO);
      h.sent("menu_misura", [{ altezza: card().offsetHeight + 12 }]);
    },
    "the lists are rebuilt, not added to": async () => {
      await show(stato({ gruppi: STATO.gruppi.slice(0, 2), orari: ["Mai", "Sempre"], silenzio: 7 }));
      h.eq(h.$$("#gruppi [data-a]").length, 2, "group switches");
      h.eq(h.$$("#orari .chip").map((c) => [c.textContent, c.classList.contains("scelto")]),
           [["Mai", false], ["Sempre", false]], "chips, none selected for an index past the list");
      await show(STATO);
      h.eq([h.$$("#gruppi [data-a]").length, h.$$("#orari .chip").length], [5, 4], "after the full state");
    },
    "the sign-in switch takes its label from the state": async () => {
      await show(stato({ avvioEtichetta: "Avvia all'accesso" }));
      h.eq(h.$("#avvio-nome").textContent, "Avvia all'accesso", "label on Linux");
      await show(stato({ avvioEtichetta: "" }));
      h.eq(h.$("#avvio-nome").textContent, "Avvia all'accesso", "an empty label changes nothing");
      await show(STATO);
      h.eq(h.$("#avvio-nome").textContent, "Avvia con Windows", "label on Windows");
    },
    "a failed menu_stato leaves the page as it was": async () => {
      const before = document.body.innerHTML;
      await show(h.REJECT);
      h.eq(document.body.innerHTML, before, "page");
      await show(STATO);
    },
  },
  h.each(BADGES, (label) => "badge for " + label + " unread", async (_, label, nonLette, text, visible) => {
    await show(stato({ nonLette }));
    const badge = h.$("#nonlette");
    h.eq([badge.textContent, getComputedStyle(badge).display !== "none"], [text, visible], "badge");
  }),
  h.each(TRACKS, (titolo, artista) => "track line for " + h.show([titolo, artista]),
    async (_, titolo, artista, line) => {
      await show(stato({}, { titolo, artista }));
      h.eq([brano().textContent, brano().dataset.t], [line, line], "track line");
    }),
  {
    "an unchanged track line keeps its text element": async () => {
      await show(STATO);
      const inner = brano().firstElementChild;
      await show(stato({ nonLette: 9 }));
      h.ok(brano().firstElementChild === inner, "the same inner span");
    },
  },
  h.each(COVERS, (label) => "cover with " + label, async (_, label, copertina, background) => {
    await show(stato({}, { copertina }));
    h.eq(h.$("#cop").style.backgroundImage, background, "disc label");
  }),
  h.each(CLASSES, (store, agg, suona) => "classes for " + h.show({ store, agg, suona }),
    async (_, store, nuovaVersione, suona) => {
      await show(stato({ store, nuovaVersione }, { suona }));
      const has = (name) => document.body.classList.contains(name);
      h.eq([has("store"), has("agg"), has("suona")], [store, nuovaVersione, suona], "body classes");
      h.eq(getComputedStyle(h.$(".banner")).display, nuovaVersione ? "flex" : "none", "update banner");
      h.eq([getComputedStyle(h.$("#play .icona-play")).display, getComputedStyle(h.$("#play .icona-pausa")).display],
           suona ? ["none", "block"] : ["block", "none"], "play icons");
      h.eq(getComputedStyle(h.$(".disco")).animationPlayState, suona ? "running" : "paused", "disc");
    }));

  const scrollCases = Object.assign({
    "a long title is measured on the next frame and scrolls": async () => {
      await show(stato({}, { titolo: "Un titolo lunghissimo ".repeat(10) }));
      h.ok(!brano().classList.contains("scorre"), "not scrolling before the frame");
      await h.clock.advance(16);
      h.ok(brano().classList.contains("scorre"), "scrolling after the frame");
    },
    "a new text drops the scrolling state at once": async () => {
      await show(stato({}, { titolo: "Corto" }));
      h.ok(!brano().classList.contains("scorre"), "scrolling");
      await h.clock.advance(16);
    },
  },
  h.each(SCROLLS, (extra) => "a line " + extra + " px too long", async (_, extra, scrolling, duration) => {
    const inner = brano().firstElementChild;
    inner.style.width = brano().clientWidth + extra - 12 + "px";
    window.__arMenu.apri();
    await h.clock.advance(79);
    inner.style.width = brano().clientWidth + extra - 12 + "px";
    await h.clock.advance(1);
    h.eq(brano().classList.contains("scorre"), scrolling, "scrolling");
    if (scrolling) {
      h.eq([brano().style.getPropertyValue("--fine"), getComputedStyle(inner).animationDuration],
           [-extra + "px", duration], "end offset and duration");
    }
  }),
  {
    "a hidden line is not measured": async () => {
      const inner = brano().firstElementChild;
      inner.style.width = brano().clientWidth + 90 - 12 + "px";
      window.__arMenu.apri();
      await h.clock.advance(80);
      h.ok(brano().classList.contains("scorre"), "scrolling while shown");
      inner.style.width = "10px";
      card().style.display = "none";
      window.__arMenu.apri();
      await h.clock.advance(80);
      card().style.display = "";
      h.ok(brano().classList.contains("scorre"), "state kept while hidden");
    },
  });

  const actionCases = {
    "the page carries exactly the menu's actions": async () => {
      h.eq(h.$$("[data-a]").map((el) => el.dataset.a), PAGE_ACTIONS, "actions in page order");
    },
    "every action is sent with menu_azione": async () => {
      h.clearCalls();
      for (const el of h.$$("[data-a]")) el.click();
      await h.settle();
      h.sent("menu_azione", PAGE_ACTIONS.map((id) => ({ id })));
    },
    "a click on an icon inside a button sends the button's action": async () => {
      h.clearCalls();
      h.$('[data-a="lettore"] svg rect').dispatchEvent(new MouseEvent("click", { bubbles: true }));
      h.sent("menu_azione", [{ id: "lettore" }]);
    },
    "a real click on a shortcut sends its action": async () => {
      h.clearCalls();
      await h.native.click(h.$('[data-a="pag:/classifiche/"]'));
      await h.until(() => h.calls("menu_azione").length > 0, "menu_azione");
      h.sent("menu_azione", [{ id: "pag:/classifiche/" }]);
    },
    "labels and tooltips": async () => {
      for (const [action, label, tooltip] of LABELS) {
        const el = h.$('[data-a="' + action + '"]');
        h.eq([el.textContent.replace(/\s*\n\s*/g, "").trim(), el.title], [label, tooltip], action);
      }
    },
    "the play state is asked again 400 ms after musica": async () => {
      window.__arMenu.chiuso();
      await h.clock.advance(1000);  // lets refreshes asked by earlier clicks go by
      h.clearCalls();
      h.$('[data-a="musica"]').click();
      await h.settle();
      await h.clock.advance(399);
      h.sent("menu_stato", [], "menu_stato before 400 ms");
      await h.clock.advance(1);
      h.sent("menu_stato", [{}]);
    },
    "other actions ask nothing more": async () => {
      h.clearCalls();
      for (const id of ["apri", "pref:suoni", "lettore"]) h.$('[data-a="' + id + '"]').click();
      await h.clock.advance(2000);
      h.sent("menu_stato", []);
    },
    "Impostazioni opens and closes the settings and resizes the window at once": async () => {
      const settings = h.$(".impostazioni");
      h.eq(getComputedStyle(settings).display, "none", "settings at first");
      const closedHeight = card().offsetHeight;
      h.clearCalls();
      await h.native.click(h.$("#apriImp"));
      await h.until(() => h.calls("menu_misura").length === 1, "menu_misura");
      h.ok(document.body.classList.contains("aperte"), "class aperte");
      h.eq(getComputedStyle(settings).display, "block", "settings");
      const openHeight = card().offsetHeight;
      h.ok(openHeight > closedHeight, "the card grew");
      h.sent("menu_misura", [{ altezza: openHeight + 12 }]);
      h.$("#apriImp").click();
      h.eq(getComputedStyle(settings).display, "none", "settings after the second click");
      h.sent("menu_misura", [{ altezza: openHeight + 12 }, { altezza: closedHeight + 12 }]);
      h.sent("menu_azione", [], "Impostazioni sends no action");
    },
    "Escape asks to close the menu": async () => {
      h.clearCalls();
      await h.native.key("Escape");
      await h.until(() => h.calls("menu_chiudi").length > 0, "menu_chiudi");
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      h.eq(h.calls(), [{ cmd: "menu_chiudi", args: {} }], "calls");
    },
    "the page's context menu is suppressed": async () => {
      const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 });
      h.$('[data-a="apri"]').dispatchEvent(event);
      h.ok(event.defaultPrevented, "context menu prevented");
    },
    "failed actions, measures and closes are ignored": async () => {
      for (const cmd of ["menu_azione", "menu_misura", "menu_chiudi"]) h.respond(cmd, h.REJECT);
      h.$('[data-a="musica"]').click();
      h.$("#apriImp").click();
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
      await h.clock.advance(500);
      h.respond("menu_chiudi", h.THROW);
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    },
  };

  const pollingCases = {
    "polls every 1500 ms from the load, while still hidden": async () => {
      h.eq(h.calls("menu_stato").length, 1, "at load");
      await h.clock.advance(1499);
      h.eq(h.calls("menu_stato").length, 1, "before 1500 ms");
      await h.clock.advance(1);
      h.eq(h.calls("menu_stato").length, 2, "at 1500 ms");
      await h.clock.advance(3000);
      h.eq(h.calls("menu_stato").length, 4, "at 4500 ms");
    },
    "chiuso stops the polling": async () => {
      window.__arMenu.chiuso();
      h.clearCalls();
      await h.clock.advance(10000);
      h.sent("menu_stato", []);
    },
    "aggiorna refreshes once without restarting the polling": async () => {
      window.__arMenu.aggiorna();
      await h.clock.advance(5000);
      h.sent("menu_stato", [{}]);
    },
    "apri refreshes at once, polls again and closes the settings": async () => {
      h.$("#apriImp").click();
      h.clearCalls();
      window.__arMenu.apri();
      h.sent("menu_stato", [{}], "menu_stato at once");
      h.ok(!document.body.classList.contains("aperte"), "settings closed");
      await h.clock.advance(1500);
      h.eq(h.calls("menu_stato").length, 2, "after 1500 ms");
    },
    "apri twice still polls once every 1500 ms": async () => {
      window.__arMenu.apri();
      window.__arMenu.apri();
      h.clearCalls();
      await h.clock.advance(3000);
      h.eq(h.calls("menu_stato").length, 2, "menu_stato calls in 3000 ms");
    },
    "apri replays the card's entry animation": async () => {
      const entry = () => card().getAnimations().filter((a) => a.animationName === "entra");
      await h.until(() => entry().length === 0, "the first entry animation to end");
      window.__arMenu.apri();
      h.eq(entry().length, 1, "entry animations");
    },
  };

  h.suite({
    scenarios: {
      "what the menu shows": { url: URL, size: SIZE, setup() { h.respond("menu_stato", STATO); }, cases: showCases },
      "track line scrolling": { url: URL, size: SIZE, setup() { h.respond("menu_stato", STATO); }, cases: scrollCases },
      "actions and keys": { url: URL, size: SIZE, setup() { h.respond("menu_stato", STATO); }, cases: actionCases },
      "polling": { url: URL, size: SIZE, setup() { h.respond("menu_stato", STATO); }, cases: pollingCases },
    },
  });
})();
