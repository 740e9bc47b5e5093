#include "fakes/fake_tray.h"

namespace ardesia::testing {

bool FakeTray::create(const std::string& id, const std::string& tooltip,
                      ports::TrayHandler handler) {
  if (fail_create || icons_.contains(id)) return false;
  icons_.emplace(id, Icon{tooltip, std::nullopt, std::move(handler)});
  return true;
}

bool FakeTray::set_tooltip(const std::string& id, const std::string& text) {
  const auto it = icons_.find(id);
  if (it == icons_.end()) return false;
  it->second.tooltip = text;
  return true;
}

bool FakeTray::set_image(const std::string& id, const std::optional<ports::Image>& image) {
  const auto it = icons_.find(id);
  if (it == icons_.end()) return false;
  it->second.image = image;
  image_changes.push_back(image);
  return true;
}

bool FakeTray::host_present() const { return host; }

void FakeTray::send(const std::string& id, const ports::TrayEvent& event) {
  const auto it = icons_.find(id);
  if (it != icons_.end() && it->second.handler) it->second.handler(event);
}

const FakeTray::Icon* FakeTray::icon(const std::string& id) const {
  const auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : &it->second;
}

}  // namespace ardesia::testing
