#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ardesia::ports {

struct HttpRequest {
  // https only; a redirect to anything but https fails the request.
  std::string url;
  // Value of the Accept header.
  std::string accept;
  // A body longer than this fails the request.
  std::uint64_t max_bytes = 0;
  // No data for this long fails the request.
  std::int64_t stall_timeout_ms = 30'000;
  // The whole transfer must end within this.
  std::int64_t total_timeout_ms = 60'000;
};

// A downloaded file, alone in a private folder (0700, the file 0600).
// Destroying it removes the file and its folder.
class DownloadedFile {
 public:
  virtual ~DownloadedFile() = default;
  virtual const std::filesystem::path& path() const = 0;
};

// HTTPS GET. Any failure (not https, status outside 200..299, too large,
// stalled, timed out, write error) ends the request with nothing and leaves
// nothing behind. Call on the UI thread; `done` runs there exactly once,
// never before the call returns.
class Http {
 public:
  using BodyDone = std::function<void(std::optional<std::string> body)>;
  using FileDone = std::function<void(std::unique_ptr<DownloadedFile> file)>;

  virtual ~Http() = default;
  // The body in memory.
  virtual void get(const HttpRequest& request, BodyDone done) = 0;
  // The body streamed to `file_name` inside a new private folder under `parent`.
  virtual void download(const HttpRequest& request, const std::filesystem::path& parent,
                        const std::string& file_name, FileDone done) = 0;
};

}  // namespace ardesia::ports
