// The mini player page: what it shows for a music state, and what its controls send.
(function () {
  "use strict";
  const h = window.__pageHarness;
  const URL = "ardesia-app://avvio/lettore.html";
  const SIZE = [400, 150];
  const DEFAULT_COVER = "https://localhost:8443/pwa-icon-192.png?v=20261201icon1";
  const NO_MUSIC = ["Nessuna musica", "Avvia la musica dal sito"];

  function shown() {
    return {
      titolo: h.text("#titolo"),
      artista: h.text("#artista"),
      trascorso: h.text("#trascorso"),
      durata: h.text("#durata"),
      fill: h.$("#riempimento").style.width,
    };
  }

  // [label, state, [titolo, artista], [trascorso, durata], progress fill]
  const STATES = [
    ["durata 0 keeps the fill", { titolo: "T", artista: "A", durata: 0, avanzamento: 0.25 }, ["T", "A"], ["0:00", "—:—"], "25%"],
    ["an hour-long track", { titolo: "T", durata: 3725, avanzamento: 0.5 }, ["T", "Ardesia"], ["31:02", "1:02:05"], "50%"],
    ["a whole track", { titolo: "T", durata: 75, avanzamento: 1 }, ["T", "Ardesia"], ["1:15", "1:15"], "100%"],
    ["progress above 1", { durata: 100, avanzamento: 1.7 }, NO_MUSIC, ["1:40", "1:40"], "100%"],
    ["progress below 0", { durata: 100, avanzamento: -0.3 }, NO_MUSIC, ["0:00", "1:40"], "0%"],
    ["one decimal of progress", { durata: 10, avanzamento: 0.12345 }, NO_MUSIC, ["0:01", "0:10"], "12.3%"],
    ["fractions of a second are cut", { durata: 59.9, avanzamento: 1 }, NO_MUSIC, ["0:59", "0:59"], "100%"],
    ["a negative duration", { durata: -5, avanzamento: 0.5 }, NO_MUSIC, ["0:00", "0:00"], "50%"],
    ["a duration that is not a number", { durata: "abc", avanzamento: 0.5 }, NO_MUSIC, ["0:00", "—:—"], "50%"],
    ["an empty title with an artist", { titolo: "", artista: "Artista" }, NO_MUSIC, ["0:00", "—:—"], "0%"],
    ["a title with an empty artist", { titolo: "Brano", artista: "" }, ["Brano", "Ardesia"], ["0:00", "—:—"], "0%"],
    ["an empty object", {}, NO_MUSIC, ["0:00", "—:—"], "0%"],
    ["null", null, NO_MUSIC, ["0:00", "—:—"], "0%"],
  ];

  // [label, state, playing]
  const PLAY_STATES = [
    ["suona true", { suona: true }, true],
    ["suona false", { suona: false }, false],
    ["suona as text", { suona: "true" }, false],
    ["no suona", {}, false],
  ];

  // [label, volume in the state, slider after it] — applied in order.
  const VOLUMES = [
    ["0.35", 0.35, "35"],
    ["a text", "0.8", "35"],
    ["1", 1, "100"],
    ["missing", undefined, "100"],
    ["0.004", 0.004, "0"],
  ];

  // [label, copertina, cover shown after it] — applied in order.
  const COVERS = [
    ["an https cover", "https://cdn.example/a.jpg", "https://cdn.example/a.jpg"],
    ["an empty cover", "", "https://cdn.example/a.jpg"],
    ["an http cover", "http://cdn.example/b.jpg", "https://cdn.example/a.jpg"],
    ["a data address", "data:image/png;base64,AAAA", "https://cdn.example/a.jpg"],
    ["a missing cover", undefined, "https://cdn.example/a.jpg"],
    ["another https cover", "https://cdn.example/c.jpg", "https://cdn.example/c.jpg"],
  ];

  // [button, command]
  const BUTTONS = [["#play", "media_toggle"], ["#apri", "apri_app"], ["#chiudi", "lettore_chiudi"]];

  const slider = () => h.$("#volume");
  function pointer(type) {
    slider().dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 1 }));
  }
  function stateWithVolume(volume) { h.fire("ar-musica", { titolo: "T", volume }); }

  const startCases = {
    "asks the music state once at load and listens for changes": async () => {
      h.sent("media_stato", [{}]);
      h.eq(h.listenerCount("ar-musica"), 1, "ar-musica listeners");
    },
    "a failed media_stato leaves the initial screen": async () => {
      h.eq(shown(), { titolo: NO_MUSIC[0], artista: NO_MUSIC[1], trascorso: "0:00", durata: "—:—", fill: "0%" },
           "screen");
      h.eq(h.$("#copertina").src, DEFAULT_COVER, "cover");
      h.eq(slider().value, "50", "volume");
    },
    "texts and titles of the controls": async () => {
      h.eq(document.title, "Ardesia · lettore", "document title");
      h.eq(h.text(".marchio"), "Ardesia", "label");
      h.eq(h.text("#apri"), "Apri l'app", "open button");
      h.eq([h.text("#chiudi"), h.$("#chiudi").title], ["✕", "Chiudi"], "close button");
      h.eq(h.$("#play").title, "Play / pausa", "play button title");
      h.eq([slider().min, slider().max, slider().step, slider().title], ["0", "100", "1", "Volume"], "slider");
    },
    "the window moves from the record and texts, never from the controls": async () => {
      for (const selector of ["body", ".disco", ".info", ".marchio", "#titolo", "#artista", ".traccia", ".tempi",
                              "#trascorso", "#durata"]) {
        h.ok(h.$(selector).hasAttribute("data-ar-drag-region"), selector + " is a drag region");
      }
      for (const selector of ["#play", "#apri", "#chiudi", "#volume"]) {
        h.ok(!h.$(selector).hasAttribute("data-ar-drag-region"), selector + " is not a drag region");
      }
    },
  };

  const displayCases = Object.assign(
    h.each(STATES, (label) => "display of " + label, async (_, label, state, texts, times, fill) => {
      h.fire("ar-musica", state);
      h.eq(shown(), { titolo: texts[0], artista: texts[1], trascorso: times[0], durata: times[1], fill }, "screen");
    }),
    h.each(PLAY_STATES, (label) => "play state with " + label, async (_, label, state, playing) => {
      h.fire("ar-musica", state);
      h.eq(document.body.classList.contains("suona"), playing, "class suona");
      h.eq([getComputedStyle(h.$(".icona-play")).display, getComputedStyle(h.$(".icona-pausa")).display],
           playing ? ["none", "block"] : ["block", "none"], "play and pause icons");
      h.eq(getComputedStyle(h.$(".disco")).animationPlayState, playing ? "running" : "paused", "record turning");
    }),
    h.each(VOLUMES, (label) => "volume " + label, async (_, label, volume, expected) => {
      h.fire("ar-musica", { volume });
      h.eq(slider().value, expected, "slider");
    }),
    h.each(COVERS, (label) => "cover after " + label, async (_, label, copertina, expected) => {
      h.fire("ar-musica", { titolo: "T", copertina });
      h.eq(h.$("#copertina").src, expected, "cover");
    }));

  const controlCases = Object.assign(
    h.each(BUTTONS, (selector, command) => "a click on " + selector + " sends " + command,
      async (_, selector, command) => {
        h.clearCalls();
        await h.native.click(h.$(selector));
        await h.until(() => h.calls().length > 0, command);
        h.eq(h.calls(), [{ cmd: command, args: {} }], "calls");
      }),
    {
      "every slider step sends the volume": async () => {
        h.clearCalls();
        for (const value of ["70", "71", "0"]) {
          slider().value = value;
          slider().dispatchEvent(new Event("input", { bubbles: true }));
        }
        h.sent("media_volume", [{ volume: 0.7 }, { volume: 0.71 }, { volume: 0 }]);
        slider().value = "70";
      },
      "states do not move the slider while it is held or for 1500 ms after": async () => {
        pointer("pointerdown");
        stateWithVolume(0.2);
        h.eq(slider().value, "70", "while held");
        pointer("pointerup");
        await h.clock.advance(1499);
        stateWithVolume(0.2);
        h.eq(slider().value, "70", "1499 ms after release");
        await h.clock.advance(1);
        stateWithVolume(0.2);
        h.eq(slider().value, "20", "1500 ms after release");
      },
      "holding the slider again restarts the wait": async () => {
        slider().value = "70";
        pointer("pointerdown");
        pointer("pointerup");
        await h.clock.advance(1000);
        pointer("pointerdown");
        await h.clock.advance(1000);
        stateWithVolume(0.2);
        h.eq(slider().value, "70", "held again past the first release's wait");
        pointer("pointerup");
        await h.clock.advance(1500);
        stateWithVolume(0.2);
        h.eq(slider().value, "20", "after the second release");
      },
      "a real click on the slider sets the volume and holds off states": async () => {
        h.clearCalls();
        await h.native.click(slider(), 0.9);
        await h.until(() => h.calls("media_volume").length > 0, "media_volume");
        const volume = h.calls("media_volume")[0].args.volume;
        h.ok(volume > 0.5, "the volume follows the click point, got " + volume);
        stateWithVolume(0.2);
        h.eq(slider().value, String(Math.round(volume * 100)), "right after the click");
        await h.clock.advance(1500);
        stateWithVolume(0.2);
        h.eq(slider().value, "20", "1500 ms later");
      },
      "failing commands leave the page working": async () => {
        for (const [, command] of BUTTONS) h.respond(command, h.REJECT);
        h.respond("media_volume", h.THROW);
        for (const [selector] of BUTTONS) h.$(selector).click();
        slider().dispatchEvent(new Event("input", { bubbles: true }));
        await h.settle();
        h.fire("ar-musica", { titolo: "Ancora qui" });
        h.eq(h.text("#titolo"), "Ancora qui", "title");
      },
    });

  h.suite({
    scenarios: {
      "start without a music state": {
        url: URL, size: SIZE, setup() { h.respond("media_stato", h.REJECT); }, cases: startCases,
      },
      "start with a music state": {
        url: URL,
        size: SIZE,
        setup() {
          h.respond("media_stato", { titolo: "Brano", artista: "Artista", suona: true,
                                     copertina: "https://cdn.example/x.jpg", volume: 0.3, avanzamento: 0.5, durata: 200 });
        },
        cases: {
          "shows the state it was given": async () => {
            await h.settle();
            h.eq(shown(), { titolo: "Brano", artista: "Artista", trascorso: "1:40", durata: "3:20", fill: "50%" }, "screen");
            h.eq([h.$("#copertina").src, slider().value, document.body.classList.contains("suona")],
                 ["https://cdn.example/x.jpg", "30", true], "cover, volume, playing");
          },
        },
      },
      "display": { url: URL, size: SIZE, cases: displayCases },
      "controls": { url: URL, size: SIZE, cases: controlCases },
    },
  });
})();
