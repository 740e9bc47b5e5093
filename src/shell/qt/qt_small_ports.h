#pragma once

#include <functional>

#include "shell/lifecycle.h"
#include "shell/opener.h"
#include "shell/paths.h"

namespace ardesia::qt {

// Default browser and protocol handlers (xdg-open on Linux).
class QtOpener final : public shell::Opener {
 public:
  bool open_url(const std::string& url) override;
};

// $XDG_CONFIG_HOME (default ~/.config) joined with the identifier.
class QtPaths final : public shell::Paths {
 public:
  explicit QtPaths(std::string identifier) : identifier_(std::move(identifier)) {}
  std::optional<std::filesystem::path> app_data_dir() const override;
  std::filesystem::path temp_dir() const override;
  std::optional<std::filesystem::path> executable() const override;

 private:
  std::string identifier_;
};

class QtLifecycle final : public shell::Lifecycle {
 public:
  // Runs before the loop ends on an orderly exit (the window state is saved there).
  explicit QtLifecycle(std::function<void()> before_exit) : before_exit_(std::move(before_exit)) {}
  void exit(int code) override;
  void restart() override;

 private:
  std::function<void()> before_exit_;
};

}  // namespace ardesia::qt
