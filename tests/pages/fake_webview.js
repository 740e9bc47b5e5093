// A stand-in for WebView2's window.chrome.webview and, behind it, the Win32
// shell's end of the page API (src/platform/win32/page_messages_win32.cpp),
// for the scenarios that run the shared page API on its Windows transport.
// The runner injects it into every frame, before the page API, as WebView2
// gives every frame a chrome.webview. It behaves as the runtime and the shell:
// - postMessage takes a value with a JSON form; the native side gets that JSON
//   text later, in a task of its own (`posted` keeps it at once, for the tests);
// - a call {"id", "command", "args"} of the top frame is answered with
//   {"id", "reply"}, the reply envelope as JSON text, from the harness (which
//   plays the application); {"drag": true} is counted; anything else, every
//   message over 64 KiB and every message of a frame go unanswered;
// - messages to the page (replies, events) arrive later as "message" events
//   whose data is the message parsed.
(function () {
  "use strict";
  const MAX_MESSAGE_BYTES = 64 * 1024;
  const webview = new EventTarget();

  const native = {
    posted: [],  // the JSON text of every message, as the shell reads it
    drags: 0,
    busy: 0,     // deliveries still on their way, either direction
    held: null,  // when an array, replies wait here until released
    // A message from the native side: resolves once it is delivered.
    toPage,
    // An event for the page's listen handlers.
    emit(event, payload) {
      return toPage({ event, payload });
    },
    releaseHeld(order) {
      const held = native.held;
      native.held = null;
      return Promise.all(order.map((index) => toPage(held[index])));
    },
  };

  // A task of its own, outside the test clock that stands in for the timers.
  function later(work) {
    native.busy++;
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        try {
          work();
        } finally {
          native.busy--;
          resolve();
        }
      };
      channel.port2.postMessage(null);
    });
  }

  function toPage(message) {
    const json = JSON.stringify(message);
    return later(() => webview.dispatchEvent(new MessageEvent("message", { data: JSON.parse(json) })));
  }

  const hasExactly = (message, keys) =>
    Object.keys(message).length === keys.length && keys.every((key) => Object.hasOwn(message, key));

  function receive(json) {
    if (new TextEncoder().encode(json).length > MAX_MESSAGE_BYTES) return;
    const message = JSON.parse(json);
    if (!message || typeof message !== "object" || Array.isArray(message)) return;
    if (hasExactly(message, ["drag"]) && message.drag === true) {
      native.drags++;
      return;
    }
    if (!hasExactly(message, ["id", "command", "args"])) return;
    const { id, command, args } = message;
    if (!Number.isSafeInteger(id) || id < 0) return;
    if (typeof command !== "string" || typeof args !== "string") return;
    const application = window.__pageHarness;
    if (window.top !== window || !application) return;
    const reply = { id, reply: application.answerCall(command, args) };
    if (native.held) native.held.push(reply);
    else toPage(reply);
  }

  webview.postMessage = function (message) {
    const json = JSON.stringify(message);
    if (typeof json !== "string") throw new TypeError("postMessage needs a value with a JSON form");
    native.posted.push(json);
    later(() => receive(json));
  };

  if (!window.chrome) window.chrome = {};
  Object.defineProperty(window.chrome, "webview", { value: webview, enumerable: true });
  Object.defineProperty(window, "__fakeWebview", { value: native });
})();
