#pragma once

#include <functional>

#include "ports/lifecycle.h"
#include "ports/opener.h"
#include "ports/paths.h"

namespace ardesia::qt {

// Default browser and protocol handlers (xdg-open on Linux).
class QtOpener final : public ports::Opener {
 public:
  bool open_url(const std::string& url) override;
};

// $XDG_CONFIG_HOME (default ~/.config) joined with the identifier. The
// executable is the file that starts the program: `launcher` when given (an
// AppImage, whose inner executable lives in a mount that ends with the
// process), else this process's own file.
class QtPaths final : public ports::Paths {
 public:
  QtPaths(std::string identifier, std::optional<std::filesystem::path> launcher,
          std::optional<std::filesystem::path> runtime = std::nullopt)
      : identifier_(std::move(identifier)),
        launcher_(std::move(launcher)),
        runtime_(std::move(runtime)) {}
  std::optional<std::filesystem::path> app_data_dir() const override;
  std::filesystem::path temp_dir() const override;
  std::optional<std::filesystem::path> executable() const override;
  // The runtime folder the system's part has found usable, if any.
  std::optional<std::filesystem::path> runtime_dir() const override { return runtime_; }

 private:
  std::string identifier_;
  std::optional<std::filesystem::path> launcher_;
  std::optional<std::filesystem::path> runtime_;
};

class QtLifecycle final : public ports::Lifecycle {
 public:
  // `before_exit` runs before the loop ends on an orderly exit (the window state
  // is saved there); a restart starts `paths.executable()` again.
  QtLifecycle(std::function<void()> before_exit, const ports::Paths& paths)
      : before_exit_(std::move(before_exit)), paths_(paths) {}
  void exit(int code) override;
  void restart() override;

 private:
  std::function<void()> before_exit_;
  const ports::Paths& paths_;
};

}  // namespace ardesia::qt
