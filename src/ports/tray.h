#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ports/image.h"

namespace ardesia::ports {

enum class TrayEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

// One mouse event on a tray icon. The position is the cursor's, in physical
// screen pixels.
struct TrayEvent {
  TrayEventKind kind = TrayEventKind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
  double x = 0;
  double y = 0;
};

using TrayHandler = std::function<void(const TrayEvent&)>;

// Icons in the notification area, found by id. Calls on an unknown id do
// nothing and report failure. UI thread only; events arrive there too.
class Tray {
 public:
  virtual ~Tray() = default;
  // Creates the icon showing the application's icon, with no native menu.
  // False when the application's icon is missing or the id is taken.
  virtual bool create(const std::string& id, const std::string& tooltip, TrayHandler handler) = 0;
  virtual bool set_tooltip(const std::string& id, const std::string& text) = 0;
  // Shows `image`, or the application's icon again when it is empty.
  virtual bool set_image(const std::string& id, const std::optional<Image>& image) = 0;
  // Whether something shows the icons now (a notification area, a
  // StatusNotifier host, an XEmbed tray). Without it an icon is no way back
  // to a hidden window. Hosts come and go: asked when it matters.
  virtual bool host_present() const = 0;
};

}  // namespace ardesia::ports
