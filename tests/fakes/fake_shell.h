#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/fake_clock.h"
#include "fakes/fake_desktop_query.h"
#include "fakes/fake_hotkeys.h"
#include "fakes/fake_media_controls.h"
#include "fakes/fake_notifications.h"
#include "fakes/fake_sign_in.h"
#include "fakes/fake_taskbar.h"
#include "fakes/fake_tray.h"
#include "fakes/fake_ui_thread.h"
#include "fakes/fake_updates.h"
#include "fakes/fake_windows.h"
#include "lib/ports.h"
#include "ports/lifecycle.h"
#include "ports/opener.h"
#include "ports/paths.h"

namespace ardesia::testing {

struct Evaluation {
  std::string label;
  std::string script;
};

struct Emission {
  std::string label;
  std::string event;
  std::string payload;
};

class FakeWebviews final : public ports::Webviews {
 public:
  explicit FakeWebviews(const FakeWindows& windows) : windows_(windows) {}
  bool eval(const std::string& label, const std::string& script) override;
  bool navigate(const std::string& label, const std::string& url) override;
  bool emit(const std::string& label, const std::string& event,
            const std::string& payload) override;

  std::vector<Evaluation> evaluations() const;
  std::vector<std::string> scripts_in(const std::string& label) const;
  std::vector<std::pair<std::string, std::string>> navigations() const;  // (label, url)
  std::vector<Emission> emissions() const;
  void clear();

 private:
  const FakeWindows& windows_;
  mutable std::mutex mutex_;
  std::vector<Evaluation> evaluations_;
  std::vector<std::pair<std::string, std::string>> navigations_;
  std::vector<Emission> emissions_;
};

class FakeScreens final : public ports::Screens {
 public:
  std::vector<ports::Monitor> monitors() const override { return monitors_list; }
  std::optional<ports::Monitor> monitor_at(double x, double y) const override;
  std::optional<ports::Monitor> primary() const override;
  std::optional<ports::Monitor> monitor_of(const std::string& label) const override;

  std::vector<ports::Monitor> monitors_list{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0}};
  std::optional<ports::Monitor> at_point;  // what monitor_at answers when set
};

class FakeOpener final : public ports::Opener {
 public:
  bool open_url(const std::string& url) override;
  std::vector<std::string> opened() const;
  bool fail = false;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

class FakeLifecycle final : public ports::Lifecycle {
 public:
  void exit(int code) override { exit_codes.push_back(code); }
  void restart() override { ++restarts; }
  std::vector<int> exit_codes;
  int restarts = 0;
};

// App data lives in a fresh temporary folder removed with the fake.
class FakePaths final : public ports::Paths {
 public:
  FakePaths();
  ~FakePaths() override;
  FakePaths(const FakePaths&) = delete;
  FakePaths& operator=(const FakePaths&) = delete;
  std::optional<std::filesystem::path> app_data_dir() const override;
  std::filesystem::path temp_dir() const override { return root_ / "tmp"; }
  std::optional<std::filesystem::path> executable() const override { return root_ / "bin/ardesia"; }
  std::optional<std::filesystem::path> runtime_dir() const override { return runtime; }

  std::filesystem::path root() const { return root_; }
  // Simulates a system where the app data folder cannot be determined.
  bool no_app_data = false;
  // The member's runtime folder, where the test gives one.
  std::optional<std::filesystem::path> runtime;

 private:
  std::filesystem::path root_;
};

// One fake per port, wired together.
class FakeShell {
 public:
  FakeShell() = default;
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  Ports ports();

  FakeClock clock;
  FakeUiThread ui;
  FakeWindows windows;
  FakeWebviews webviews{windows};
  FakeScreens screens;
  FakeOpener opener;
  FakeLifecycle lifecycle;
  FakePaths paths;
  FakeHotkeys shortcuts;
  FakeHttp http;
  FakeInstaller installer;
  FakePackageIdentity package_identity;
  FakeStoreUpdates store_updates;
  FakeNotifications notifications;
  FakeTray tray;
  FakeTaskbar taskbar;
  FakeDesktopQuery desktop;
  FakeAutostart autostart;
  FakeStartupTask startup_task;
  FakeSchemeRegistration scheme_registration;
  FakeMediaControls media_controls;
};

}  // namespace ardesia::testing
