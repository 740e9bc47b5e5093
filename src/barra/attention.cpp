#include "barra/attention.h"

#include <memory>

#include "barra/badge_image.h"
#include "lib/app.h"
#include "base/labels.h"
#include "menu/tray_icon.h"

namespace ardesia::barra {
namespace {

// Five badge/icon pairs, 450 ms each, then the normal icon for good.
constexpr int kBlinkSteps = 10;
constexpr std::int64_t kBlinkStepMs = 450;

void blink_step(App& app, std::shared_ptr<const ports::Image> badge, int step) {
  if (step == kBlinkSteps) {
    app.ports.tray.set_image(menu::kTrayId, std::nullopt);
    app.barra.blinking.store(false);
    return;
  }
  app.ports.tray.set_image(menu::kTrayId,
                           step % 2 == 0 ? std::optional<ports::Image>(*badge) : std::nullopt);
  app.ports.clock.run_after(kBlinkStepMs, [&app, badge = std::move(badge), step]() mutable {
    blink_step(app, std::move(badge), step + 1);
  });
}

void start_tray_blink(App& app) {
  const std::uint32_t count = app.barra.unread.load();
  auto badge = std::make_shared<const ports::Image>(badge_image(count > 0 ? count : 1));
  blink_step(app, std::move(badge), 0);
}

}  // namespace

void attention(App& app) {
  auto& windows = app.ports.windows;
  if (!windows.exists(labels::kMain)) return;
  const std::optional<bool> visible = windows.is_visible(labels::kMain);
  const std::optional<bool> focused =
      visible.value_or(false) ? windows.is_focused(labels::kMain) : std::nullopt;
  if (visible.value_or(false) && focused.value_or(false)) return;
  windows.request_attention(labels::kMain);
  if (app.barra.blinking.exchange(true)) return;
  start_tray_blink(app);
}

}  // namespace ardesia::barra
