#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ports/http.h"
#include "ports/installer.h"
#include "ports/package_identity.h"
#include "ports/store_updates.h"

namespace ardesia::testing {

// Requests wait until the test answers them, oldest first.
class FakeHttp final : public ports::Http {
 public:
  void get(const ports::HttpRequest& request, BodyDone done) override;
  void download(const ports::HttpRequest& request, const std::filesystem::path& parent,
                const std::string& file_name, FileDone done) override;

  // Every request made so far, in order.
  std::vector<ports::HttpRequest> requests;
  // Downloaded files a program still runs from: as on Windows, they outlive
  // their DownloadedFile (their folder too).
  std::set<std::filesystem::path> files_in_use;
  std::size_t pending() const { return pending_.size(); }
  // Answers the oldest pending request. For a download the content is written
  // to a private folder under the given parent, as the real port does;
  // nullopt fails the request.
  void answer(const std::optional<std::string>& body);

 private:
  struct Pending {
    BodyDone body_done;
    FileDone file_done;
    std::filesystem::path parent;
    std::string file_name;
  };
  std::deque<Pending> pending_;
  int downloads_ = 0;
};

class FakeInstaller final : public ports::Installer {
 public:
  std::string update_target() const override { return target; }
  void install(const std::filesystem::path& file, std::function<void(bool ok)> done) override;
  bool installer_restarts_app() const override { return restarts_app; }

  // Completes the oldest pending install.
  void finish(bool ok);
  std::size_t pending() const { return pending_.size(); }

  std::string target = "linux-x86_64";
  bool restarts_app = false;
  // Content of each file handed over, read when it was handed over, and its path.
  std::vector<std::string> installed;
  std::vector<std::filesystem::path> installed_files;

 private:
  std::deque<std::function<void(bool)>> pending_;
};

class FakePackageIdentity final : public ports::PackageIdentity {
 public:
  std::optional<std::string> family_name() const override {
    ++queries;
    return name;
  }
  std::optional<std::string> name;
  mutable std::atomic<int> queries{0};
};

class FakeStoreUpdates final : public ports::StoreUpdates {
 public:
  void count_updates(std::function<void(std::optional<std::size_t>)> done) override {
    pending_.push_back(std::move(done));
  }
  // Answers the oldest pending question; nullopt means the Store was unreachable.
  void answer(std::optional<std::size_t> count);
  std::size_t pending() const { return pending_.size(); }

 private:
  std::deque<std::function<void(std::optional<std::size_t>)>> pending_;
};

}  // namespace ardesia::testing
