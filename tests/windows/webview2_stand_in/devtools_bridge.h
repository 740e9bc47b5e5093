#pragma once

// What every document of a DevTools-backed page gets before its own scripts:
// window.chrome.webview as WebView2 gives it (postMessage, message events),
// over two DevTools bindings the engine adds. The bindings are taken off the
// page's globals at once, so its own scripts reach the native side only
// through chrome.webview.
namespace ardesia::stand_in {

inline constexpr const char* kMessageBinding = "__ardesiaWebMessage";
inline constexpr const char* kFullScreenBinding = "__ardesiaFullScreen";
// The key of the function the engine calls to deliver a message.
inline constexpr const char* kDispatchKey = "ardesia.dispatch";

inline constexpr const char* kBridgeScript = R"js((() => {
  const send = globalThis.__ardesiaWebMessage;
  const fullScreen = globalThis.__ardesiaFullScreen;
  delete globalThis.__ardesiaWebMessage;
  delete globalThis.__ardesiaFullScreen;
  if (typeof send !== 'function') return;
  const target = new EventTarget();
  const webview = {
    postMessage(message) {
      const json = JSON.stringify(message);
      if (json === undefined) throw new TypeError('the message is no JSON');
      send(json);
    },
    addEventListener: target.addEventListener.bind(target),
    removeEventListener: target.removeEventListener.bind(target),
  };
  Object.defineProperty(webview, Symbol.for('ardesia.dispatch'), {
    value: (data) => target.dispatchEvent(new MessageEvent('message', {data})),
  });
  if (typeof globalThis.chrome !== 'object' || globalThis.chrome === null) globalThis.chrome = {};
  Object.defineProperty(globalThis.chrome, 'webview', {value: webview, enumerable: true});
  if (typeof fullScreen === 'function') {
    document.addEventListener('fullscreenchange',
                              () => fullScreen(String(document.fullscreenElement !== null)));
  }
})();)js";

}  // namespace ardesia::stand_in
