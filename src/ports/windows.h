#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ports/geometry.h"

namespace ardesia::ports {

// What a labelled webview window is built with. Sizes are logical pixels.
struct WindowSpec {
  std::string label;
  // An embedded page ("index.html?p=/x") when `local`, else an absolute URL.
  std::string url;
  bool local = true;
  std::string title;
  Size inner_size;
  std::optional<Size> min_inner_size;
  bool resizable = true;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool visible = true;
  // Whether the saved visibility applies at creation: a window saved as shown,
  // or never saved, is then shown. Windows the app shows itself say no.
  bool restore_visibility = true;
  bool shadow = true;
  Rgba background;
  // Run at document start in the top frame only, in this order.
  std::vector<std::string> init_scripts;
  // Asked before every top-level navigation; true lets it proceed.
  std::function<bool(const std::string& url)> allow_navigation;
  // Told when a top-level load has ended (loaded, failed or stopped), with
  // the committed URL of the document the window now shows.
  std::function<void(const std::string& committed_url)> load_ended;
};

// Window operations by label. Every call on a missing window does nothing and
// reports failure; callers ignore failures unless a caller says otherwise.
// Geometry is in physical pixels unless the name says logical.
// A window exists as soon as `create` returns; its webview may be made later
// (WebView2 makes it asynchronously). Webview calls made before it exists
// succeed and are carried out, in the order they were made, once it does.
class Windows {
 public:
  virtual ~Windows() = default;
  // Builds the window; false when the label is taken or the build failed.
  // May be called from any thread.
  virtual bool create(const WindowSpec& spec) = 0;
  virtual bool exists(const std::string& label) const = 0;
  // Destroys the window (the label becomes free).
  virtual bool destroy(const std::string& label) = 0;

  virtual bool show(const std::string& label) = 0;
  virtual bool hide(const std::string& label) = 0;
  virtual bool focus(const std::string& label) = 0;
  virtual bool unminimize(const std::string& label) = 0;
  // Iconic, still on the taskbar or dock, where the desktop has one.
  virtual bool minimize(const std::string& label) = 0;
  // Raises the window above others and makes it the foreground window.
  virtual bool bring_to_foreground(const std::string& label) = 0;
  virtual std::optional<bool> is_visible(const std::string& label) const = 0;
  virtual std::optional<bool> is_focused(const std::string& label) const = 0;
  virtual std::optional<bool> is_fullscreen(const std::string& label) const = 0;
  virtual bool set_fullscreen(const std::string& label, bool on) = 0;

  virtual std::optional<Rect> outer_rect(const std::string& label) const = 0;
  virtual bool set_outer_position(const std::string& label, Point physical) = 0;
  virtual bool set_inner_size_logical(const std::string& label, Size logical) = 0;

  // Flashes the taskbar button / sets the urgency hint (informational kind).
  virtual bool request_attention(const std::string& label) = 0;
  // The system's own handle of the window (HWND on Windows), for the OS
  // adapters that act on it directly.
  virtual std::optional<std::int64_t> native_handle(const std::string& label) const = 0;
};

// How a shell hands the application one page call: (window label, URL of the
// calling document, command, arguments as JSON text) → reply envelope as JSON
// text, {"ok":true,"value":...} or {"ok":false,"error":"..."}. The URL is the
// shell's own knowledge of the caller, never an address the page claims.
using CommandSink = std::function<std::string(const std::string& label, const std::string& url,
                                              const std::string& command,
                                              const std::string& args_json)>;

// The page inside a window.
class Webviews {
 public:
  virtual ~Webviews() = default;
  // Fire and forget: the result is never awaited.
  virtual bool eval(const std::string& label, const std::string& script) = 0;
  // Loads an absolute URL in the window.
  virtual bool navigate(const std::string& label, const std::string& url) = 0;
  // Delivers an event with a JSON payload to listeners of that window only.
  virtual bool emit(const std::string& label, const std::string& event,
                    const std::string& payload_json) = 0;
};

struct Monitor {
  Rect bounds;     // physical pixels
  Rect work_area;  // physical pixels
  double scale = 1.0;
};

class Screens {
 public:
  virtual ~Screens() = default;
  virtual std::vector<Monitor> monitors() const = 0;
  virtual std::optional<Monitor> monitor_at(double x, double y) const = 0;
  virtual std::optional<Monitor> primary() const = 0;
  // The monitor a window is on.
  virtual std::optional<Monitor> monitor_of(const std::string& label) const = 0;
};

}  // namespace ardesia::ports
