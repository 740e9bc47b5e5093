// The shell's page API: window.__arShell, through which the bridge and the
// embedded pages call the native side. One script for both shells; only the
// transport under it differs. This file is one function expression: the shell
// appends the call that picks the transport (src/base/page_api_script.h), so
// keep no semicolon after its last line.
(function (shell) {
  "use strict";
  // A frame, of whatever origin, gets nothing and can send nothing through
  // it: WebView2 runs document scripts in frames too.
  if (window.top !== window || window.__arShell) return;

  // Messages of the Windows shell (docs/architecture.md, "How a page call
  // travels"). The shell drops a message over this many bytes of JSON
  // (src/platform/win32/page_messages_win32.h), so a larger call is refused
  // here rather than left waiting.
  const MAX_MESSAGE_BYTES = 64 * 1024;

  const listeners = new Map();

  function deliver(name, payload) {
    for (const handler of (listeners.get(name) || []).slice()) {
      try {
        handler(payload);
      } catch (_) {
        // One listener's failure is its own.
      }
    }
  }

  // Each transport carries a call (command, arguments as JSON text) to the
  // native side and gives a promise of the reply envelope's JSON text.
  const transports = {
    // Qt WebEngine: the channel object "arShell" (src/platform/qt/page_api.cpp).
    qt() {
      let api = null;
      const waiting = [];
      const whenReady = (fn) => (api ? fn() : waiting.push(fn));
      if (window.qt && window.qt.webChannelTransport) {
        const transport = window.qt.webChannelTransport;
        new QWebChannel(transport, (channel) => {
          api = channel.objects.arShell;
          for (const fn of waiting.splice(0)) fn();
        });
        // The channel's two ends stay ours: the engine hands every reply to
        // qt.webChannelTransport.onmessage, looked up anew each time, and the
        // channel sends through its send, so a page script that replaced
        // either would take the page API's replies or calls.
        Object.defineProperty(transport, "send", { value: transport.send, writable: false, configurable: false });
        Object.freeze(transport);
        Object.defineProperty(window, "qt", { value: Object.freeze(window.qt), writable: false, configurable: false });
      }
      return {
        call(command, argsText) {
          return new Promise((resolve) => whenReady(() => api.invoke(command, argsText, resolve)));
        },
        startDrag() {
          whenReady(() => api.startDrag());
        },
      };
    },

    // WebView2: chrome.webview messages (src/platform/win32/page_messages_win32.h).
    // Taken now, before any page script runs, so that a page cannot step in
    // between later.
    webview2() {
      const webview = window.chrome && window.chrome.webview;
      const post = webview ? webview.postMessage.bind(webview) : null;
      const pending = new Map();
      let lastId = 0;
      if (webview) {
        webview.addEventListener("message", (event) => {
          const message = event.data;
          if (!message || typeof message !== "object") return;
          if (typeof message.event === "string") {
            deliver(message.event, message.payload);
          } else if (typeof message.reply === "string" && pending.has(message.id)) {
            const settle = pending.get(message.id);
            pending.delete(message.id);
            settle(message.reply);
          }
        });
      }
      return {
        call(command, argsText) {
          if (!post) return Promise.reject(new Error("no native side"));
          const id = ++lastId;
          const message = { id, command, args: argsText };
          if (new TextEncoder().encode(JSON.stringify(message)).length > MAX_MESSAGE_BYTES) {
            return Promise.reject(new Error("arguments too large"));
          }
          return new Promise((resolve) => {
            pending.set(id, resolve);
            post(message);
          });
        },
        startDrag() {
          if (post) post({ drag: true });
        },
      };
    },
  };
  const transport = transports[shell.transport]();

  // Whatever the page hands over (a symbol, an object whose conversion
  // throws), the answer is a rejected promise: nothing escapes the call.
  function invoke(command, args) {
    let name;
    let text;
    try {
      name = String(command);
      text = JSON.stringify(args === undefined || args === null ? {} : args);
    } catch (error) {
      return Promise.reject(error);
    }
    if (typeof text !== "string") return Promise.reject(new TypeError("arguments without a JSON form"));
    return transport.call(name, text).then((reply) => {
      const answer = JSON.parse(reply);
      if (answer.ok) return answer.value;
      throw new Error(answer.error);
    });
  }

  function listen(name, handler) {
    if (!listeners.has(name)) listeners.set(name, []);
    listeners.get(name).push(handler);
    return () => listeners.set(name, (listeners.get(name) || []).filter((h) => h !== handler));
  }

  Object.defineProperty(window, "__arShell", {
    value: Object.freeze({ invoke, listen, __deliver: deliver }),
    writable: false,
    configurable: false,
  });
  window.__arSiteOrigin = shell.siteOrigin;

  // Frameless windows move when their page's drag region is pressed; the
  // controls inside it keep their own press.
  document.addEventListener(
    "mousedown",
    (event) => {
      const target = event.target;
      if (event.button !== 0 || !target || typeof target.closest !== "function") return;
      if (target.closest("button, input, select, textarea, a")) return;
      if (!target.closest("[data-ar-drag-region]")) return;
      event.preventDefault();
      transport.startDrag();
    },
    true,
  );
})
