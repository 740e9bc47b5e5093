#include "fakes/fake_shell.h"

#include <atomic>
#include <random>

namespace ardesia::testing {

bool FakeWebviews::eval(const std::string& label, const std::string& script) {
  if (!windows_.exists(label)) return false;
  std::lock_guard lock(mutex_);
  evaluations_.push_back({label, script});
  return true;
}

bool FakeWebviews::navigate(const std::string& label, const std::string& url) {
  if (!windows_.exists(label)) return false;
  std::lock_guard lock(mutex_);
  navigations_.emplace_back(label, url);
  return true;
}

bool FakeWebviews::emit(const std::string& label, const std::string& event,
                        const std::string& payload) {
  if (!windows_.exists(label)) return false;
  std::lock_guard lock(mutex_);
  emissions_.push_back({label, event, payload});
  return true;
}

std::vector<Evaluation> FakeWebviews::evaluations() const {
  std::lock_guard lock(mutex_);
  return evaluations_;
}

std::vector<std::string> FakeWebviews::scripts_in(const std::string& label) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> scripts;
  for (const auto& evaluation : evaluations_) {
    if (evaluation.label == label) scripts.push_back(evaluation.script);
  }
  return scripts;
}

std::vector<std::pair<std::string, std::string>> FakeWebviews::navigations() const {
  std::lock_guard lock(mutex_);
  return navigations_;
}

std::vector<Emission> FakeWebviews::emissions() const {
  std::lock_guard lock(mutex_);
  return emissions_;
}

void FakeWebviews::clear() {
  std::lock_guard lock(mutex_);
  evaluations_.clear();
  navigations_.clear();
  emissions_.clear();
}

std::optional<ports::Monitor> FakeScreens::monitor_at(double, double) const { return at_point; }

std::optional<ports::Monitor> FakeScreens::primary() const {
  if (monitors_list.empty()) return std::nullopt;
  return monitors_list.front();
}

std::optional<ports::Monitor> FakeScreens::monitor_of(const std::string&) const {
  return primary();
}

bool FakeOpener::open_url(const std::string& url) {
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
  return !fail;
}

std::vector<std::string> FakeOpener::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

FakePaths::FakePaths() {
  static std::atomic<int> counter{0};
  std::random_device random;
  root_ = std::filesystem::temp_directory_path() /
          ("ardesia-test-" + std::to_string(random()) + "-" + std::to_string(++counter));
  std::filesystem::create_directories(root_ / "tmp");
}

FakePaths::~FakePaths() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::optional<std::filesystem::path> FakePaths::app_data_dir() const {
  if (no_app_data) return std::nullopt;
  return root_ / "config" / "it.ardesia.desktop";
}

Ports FakeShell::ports() {
  return Ports{.clock = clock,
               .ui = ui,
               .windows = windows,
               .webviews = webviews,
               .screens = screens,
               .opener = opener,
               .lifecycle = lifecycle,
               .paths = paths,
               .shortcuts = shortcuts,
               .http = http,
               .installer = installer,
               .package_identity = package_identity,
               .store_updates = store_updates,
               .tray = tray,
               .taskbar = taskbar,
               .desktop = desktop,
               .notifications = notifications,
               .autostart = autostart,
               .startup_task = startup_task,
               .scheme_registration = scheme_registration,
               .media_controls = media_controls};
}

}  // namespace ardesia::testing
