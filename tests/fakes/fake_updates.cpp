#include "fakes/fake_updates.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ardesia::testing {
namespace {

class FakeDownloadedFile final : public ports::DownloadedFile {
 public:
  FakeDownloadedFile(std::filesystem::path folder, std::filesystem::path file,
                     const std::set<std::filesystem::path>& in_use)
      : folder_(std::move(folder)), file_(std::move(file)), in_use_(in_use) {}
  ~FakeDownloadedFile() override {
    if (in_use_.contains(file_)) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& path() const override { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  const std::set<std::filesystem::path>& in_use_;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void FakeHttp::get(const ports::HttpRequest& request, BodyDone done) {
  requests.push_back(request);
  pending_.push_back({std::move(done), nullptr, {}, {}});
}

void FakeHttp::download(const ports::HttpRequest& request, const std::filesystem::path& parent,
                        const std::string& file_name, FileDone done) {
  requests.push_back(request);
  pending_.push_back({nullptr, std::move(done), parent, file_name});
}

void FakeHttp::answer(const std::optional<std::string>& body) {
  if (pending_.empty()) throw std::logic_error("no pending request");
  auto next = std::move(pending_.front());
  pending_.pop_front();
  if (next.body_done) return next.body_done(body);
  if (!body) return next.file_done(nullptr);
  const auto folder = next.parent / ("download-" + std::to_string(++downloads_));
  std::filesystem::create_directories(folder);
  const auto file = folder / next.file_name;
  std::ofstream(file, std::ios::binary) << *body;
  next.file_done(std::make_unique<FakeDownloadedFile>(folder, file, files_in_use));
}

void FakeInstaller::install(const std::filesystem::path& file, std::function<void(bool)> done) {
  installed.push_back(read_file(file));
  installed_files.push_back(file);
  pending_.push_back(std::move(done));
}

void FakeInstaller::finish(bool ok) {
  if (pending_.empty()) throw std::logic_error("no pending install");
  auto done = std::move(pending_.front());
  pending_.pop_front();
  done(ok);
}

void FakeStoreUpdates::answer(std::optional<std::size_t> count) {
  if (pending_.empty()) throw std::logic_error("no pending Store question");
  auto done = std::move(pending_.front());
  pending_.pop_front();
  done(count);
}

}  // namespace ardesia::testing
