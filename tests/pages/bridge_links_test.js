// Which links and opened windows stay in the window and which go to the browser.
(function () {
  "use strict";
  const h = window.__pageHarness;
  const PAGE = "<!doctype html><html><head><title>Forum</title></head><body><main id='area'></main></body></html>";

  // [label, href, target, outcome]: "proceeds" lets the browser follow the link,
  // "load" loads it in this page, "external" hands it to the default browser.
  const SITE_LINKS = [
    ["relative site link", "/forum/t-1", "", "proceeds"],
    ["absolute site link", "https://localhost:8443/a", "", "proceeds"],
    ["site link in a new window", "https://localhost:8443/a?b=1", "_blank", "load"],
    ["relative site link in a new window", "/nuova", "_blank", "load"],
    ["site link with _BLANK in capitals", "/x", "_BLANK", "load"],
    ["site link in a named window", "/x", "altra", "proceeds"],
    ["sub-domain of the site", "https://radio.localhost/x", "", "proceeds"],
    ["other https site", "https://example.org/pagina", "", "external"],
    ["other https site in a new window", "https://example.org/", "_blank", "external"],
    ["the site over plain http", "http://localhost:8443/x", "", "external"],
    ["host that only starts like the site", "https://localhost.example.org/", "", "external"],
    ["host that only ends like the site", "https://evillocalhost/", "", "external"],
    ["upper-case https link", "HTTPS://EXAMPLE.ORG/X", "", "external"],
    ["Discord sign-in", "https://discord.com/oauth2/authorize?client_id=1", "", "proceeds"],
    ["Discord login", "https://discord.com/login", "", "proceeds"],
    ["Discord API OAuth", "https://discord.com/api/oauth2/token", "", "proceeds"],
    ["Discord sub-domain login", "https://ptb.discord.com/login", "", "proceeds"],
    ["Discord channels", "https://discord.com/channels/1/2", "", "external"],
    ["Discord login over http", "http://discord.com/login", "", "external"],
    ["look-alike Discord", "https://notdiscord.com/login", "", "external"],
    ["shell host over https", "https://avvio/pagina", "", "proceeds"],
    ["mail link", "mailto:info@example.org?subject=Ciao", "", "external"],
    ["mail link in capitals", "MAILTO:info@example.org", "", "external"],
    ["phone link", "tel:+39061234567", "", "external"],
    ["mail link in a new window", "mailto:info@example.org", "_blank", "external"],
    ["other scheme", "skype:utente?call", "", "proceeds"],
    ["shell scheme link", "ardesia-app://avvio/index.html", "", "proceeds"],
  ];

  // A page the window shows but whose calls would be refused: the bridge
  // leaves every link to the engine and its navigation policy.
  const UNPRIVILEGED_LINKS = [
    ["other https site", "https://example.org/pagina", "", "proceeds"],
    ["site link in a new window", "https://localhost:8443/a", "_blank", "proceeds"],
    ["mail link", "mailto:info@example.org", "", "proceeds"],
  ];

  const WWW_SITE_LINKS = [
    ["bare domain", "https://site.it/a", "", "proceeds"],
    ["www host", "https://www.site.it/a", "", "proceeds"],
    ["sub-domain", "https://forum.site.it/a", "", "proceeds"],
    ["bare domain in a new window", "https://site.it/b", "_blank", "load"],
    ["domain followed by another", "https://site.it.example.org/", "", "external"],
    ["domain inside a longer name", "https://notsite.it/", "", "external"],
  ];

  // [label, URL given to window.open, outcome, address expected]
  const OPENED = [
    ["outside address", "https://example.org/a b", "external", "https://example.org/a%20b"],
    ["the site over plain http", "http://localhost:8443/x", "external", "http://localhost:8443/x"],
    ["a URL object", new URL("https://example.org/u"), "external", "https://example.org/u"],
    ["relative site address", "/percorso?x=1", "load", "https://localhost:8443/percorso?x=1"],
    ["Discord login", "https://discord.com/login", "load", "https://discord.com/login"],
  ];

  // Argument lists that carry no URL and go to the browser's own function.
  const NO_URL = [[[]], [[undefined, "nome"]], [[null]], [["", "nome", "popup"]]];

  // Clicks `target` and reports what the bridge did with the click.
  async function clickOn(target) {
    let prevented = null;
    const observe = (event) => {
      prevented = event.defaultPrevented;
      event.preventDefault();  // the browser itself must not leave the page
    };
    window.addEventListener("click", observe);
    h.clearCalls();
    target.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
    window.removeEventListener("click", observe);
    return { prevented, sent: h.calls("open_external").map((c) => c.args), loaded: await h.takeNavigations() };
  }

  function link(href, target) {
    const anchor = document.createElement("a");
    anchor.href = href;
    if (target) anchor.target = target;
    anchor.innerHTML = "<span>vai</span>";
    h.$("#area").replaceChildren(anchor);
    return anchor;
  }

  function expectOutcome(result, outcome, href) {
    const expected = {
      proceeds: { prevented: false, sent: [], loaded: [] },
      load: { prevented: true, sent: [], loaded: [href] },
      external: { prevented: true, sent: [{ url: href }], loaded: [] },
    }[outcome];
    h.eq(result, expected, "what the bridge did");
  }

  const linkCases = (rows) => h.each(rows, (label, href, target, outcome) => label + ": " + outcome,
    async (_, label, href, target, outcome) => {
      const anchor = link(href, target);
      expectOutcome(await clickOn(anchor), outcome, anchor.href);
    });

  const clickCases = {
    "a click on an element inside a link uses the link": async () => {
      const anchor = link("https://example.org/dentro", "");
      expectOutcome(await clickOn(anchor.firstChild), "external", anchor.href);
    },
    "a click with no link around it does nothing": async () => {
      h.$("#area").innerHTML = "<a name='segno'><span>testo</span></a>";
      expectOutcome(await clickOn(h.$("#area span")), "proceeds");
    },
    "a click whose target cannot search upward does nothing": async () => {
      const anchor = link("https://example.org/testo", "");
      expectOutcome(await clickOn(anchor.firstChild.firstChild), "proceeds");
    },
    "a real click on an outside link goes to the browser and the page stays": async () => {
      const anchor = link("https://example.org/vero", "");
      anchor.style.cssText = "display:block;width:200px;height:40px";
      h.clearCalls();
      await h.native.click(anchor);
      await h.until(() => h.calls("open_external").length > 0, "open_external");
      h.sent("open_external", [{ url: "https://example.org/vero" }]);
      h.eq(await h.takeNavigations(), [], "navigations");
    },
  };

  const openCases = Object.assign(
    h.each(OPENED, (label, url, outcome) => "window.open of " + label + ": " + outcome,
      async (_, label, url, outcome, address) => {
        h.clearCalls();
        h.eq(window.open(url), null, "returned");
        h.sent("open_external", outcome === "external" ? [{ url: address }] : []);
        h.eq(await h.takeNavigations(), outcome === "load" ? [address] : [], "navigations");
        h.eq(window.__nativeOpens, [], "browser function calls");
      }),
    h.each(NO_URL, (args) => "window.open(" + args.map(h.show).join(", ") + ") uses the browser's function",
      async (_, args) => {
        h.clearCalls();
        window.__nativeOpens.length = 0;
        h.eq(window.open(...args), "browser window", "returned");
        h.eq(window.__nativeOpens.length, 1, "browser function calls");
        h.eq(window.__nativeOpens[0].length, args.length, "argument count");
        args.forEach((arg, i) => h.ok(window.__nativeOpens[0][i] === arg, "argument " + i + " passed as is"));
        h.eq(h.calls(), [], "calls");
        h.eq(await h.takeNavigations(), [], "navigations");
        window.__nativeOpens.length = 0;
      }),
    {
      "window.open of an invalid URL raises the URL parser's error": async () => {
        h.clearCalls();
        let raised = null;
        try {
          window.open("https://[nope");
        } catch (error) {
          raised = error;
        }
        h.ok(raised instanceof TypeError, "a TypeError was raised, got " + raised);
        h.eq(h.calls(), [], "calls");
      },
    });

  h.suite({
    scenarios: {
      "links on the site": {
        url: "https://localhost:8443/forum/",
        html: PAGE,
        bridge: 1,
        size: [800, 300],
        cases: Object.assign(linkCases(SITE_LINKS), clickCases),
      },
      "links on another sub-domain of the site": {
        url: "https://radio.localhost/x",
        html: PAGE,
        bridge: 1,
        cases: Object.assign(linkCases(UNPRIVILEGED_LINKS), {
          "F11 is left to the page and the engine": async () => {
            h.clearCalls();
            const event = new KeyboardEvent("keydown", { key: "F11", bubbles: true, cancelable: true });
            document.body.dispatchEvent(event);
            h.eq(event.defaultPrevented, false, "prevented");
            h.eq(h.calls("schermo_intero"), [], "calls");
          },
          "window.open uses the browser's function": async () => {
            h.clearCalls();
            window.__nativeOpens = [];
            h.eq(window.open("https://example.org/"), "browser window", "returned");
            h.eq(window.__nativeOpens.length, 1, "browser function calls");
            h.eq(h.calls(), [], "calls");
          },
        }),
        setup() {
          window.__nativeOpens = [];
          window.open = function () {
            window.__nativeOpens.push(Array.from(arguments));
            return "browser window";
          };
        },
      },
      "links on a www site": {
        url: "https://www.site.it/home",
        html: PAGE,
        bridge: 1,
        setup() { window.__arSiteOrigin = "https://www.site.it"; },
        cases: linkCases(WWW_SITE_LINKS),
      },
      "window opening": {
        url: "https://localhost:8443/forum/",
        html: PAGE,
        bridge: 1,
        setup() {
          // Stands in for the browser's function, which the bridge keeps.
          window.__nativeOpens = [];
          window.open = function () {
            window.__nativeOpens.push(Array.from(arguments));
            return "browser window";
          };
        },
        cases: openCases,
      },
    },
  });
})();
