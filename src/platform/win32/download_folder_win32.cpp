#include "platform/win32/download_folder_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <optional>
#include <random>
#include <system_error>

#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

// https://learn.microsoft.com/windows/win32/fileio/naming-a-file#naming-conventions
constexpr std::wstring_view kRefusedCharacters = L"<>:\"/\\|?*";
constexpr std::array<std::wstring_view, 4> kDeviceNames{L"CON", L"PRN", L"AUX", L"NUL"};
constexpr std::array<std::wstring_view, 2> kNumberedDevices{L"COM", L"LPT"};

bool is_device_name(std::wstring_view name) {
  std::wstring stem(name.substr(0, name.find(L'.')));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  std::ranges::transform(stem, stem.begin(), [](wchar_t c) { return std::towupper(c); });
  if (std::ranges::find(kDeviceNames, stem) != kDeviceNames.end()) return true;
  // COM0…COM9 and LPT0…LPT9, and the superscript digits Windows also reads there.
  if (stem.size() != 4) return false;
  const wchar_t digit = stem[3];
  const bool numbered = (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' ||
                        digit == L'\u00B2' || digit == L'\u00B3';
  return numbered && std::ranges::find(kNumberedDevices, std::wstring_view(stem).substr(0, 3)) !=
                         kNumberedDevices.end();
}

// The download's own folder: "ardesia-update-" and six random letters.
std::optional<std::filesystem::path> make_folder(const std::filesystem::path& parent) {
  constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::wstring name = L"ardesia-update-";
    for (int letter = 0; letter < 6; ++letter) name += kLetters[pick(random)];
    const std::filesystem::path folder = parent / name;
    // Under the member's own temporary folder, which other users cannot enter.
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

void remove_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The folder and the file are removed together when this goes.
class FinishedDownload final : public ports::DownloadedFile {
 public:
  FinishedDownload(std::filesystem::path folder, std::filesystem::path file)
      : folder_(std::move(folder)), file_(std::move(file)) {}
  ~FinishedDownload() override { remove_folder(folder_); }
  FinishedDownload(const FinishedDownload&) = delete;
  FinishedDownload& operator=(const FinishedDownload&) = delete;
  const std::filesystem::path& path() const override { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace

bool is_plain_file_name(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  if (name.back() == L'.' || name.back() == L' ') return false;
  if (std::ranges::any_of(name, [](wchar_t c) {
        return c < 0x20 || kRefusedCharacters.find(c) != std::wstring_view::npos;
      })) {
    return false;
  }
  return !is_device_name(name);
}

std::unique_ptr<DownloadTarget> DownloadTarget::make(const std::filesystem::path& parent,
                                                     const std::string& file_name) {
  const std::wstring name = platform::wide_from_utf8(file_name);
  if (!is_plain_file_name(name)) return nullptr;
  const auto folder = make_folder(parent);
  if (!folder) return nullptr;
  std::filesystem::path file = *folder / name;
  platform::UniqueHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    remove_folder(*folder);
    return nullptr;
  }
  return std::unique_ptr<DownloadTarget>(
      new DownloadTarget(*folder, std::move(file), std::move(handle)));
}

DownloadTarget::DownloadTarget(std::filesystem::path folder, std::filesystem::path file,
                               platform::UniqueHandle handle)
    : folder_(std::move(folder)), file_(std::move(file)), handle_(std::move(handle)) {}

DownloadTarget::~DownloadTarget() {
  handle_.reset();
  if (!folder_.empty()) remove_folder(folder_);
}

bool DownloadTarget::write(std::string_view chunk) {
  while (!chunk.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(chunk.size(), 1u << 20));
    if (!WriteFile(handle_.get(), chunk.data(), size, &written, nullptr) || written == 0) {
      return false;
    }
    chunk.remove_prefix(written);
  }
  return true;
}

std::unique_ptr<ports::DownloadedFile> DownloadTarget::finish(
    std::unique_ptr<DownloadTarget> target) {
  if (!FlushFileBuffers(target->handle_.get())) return nullptr;  // the folder goes with target
  target->handle_.reset();
  auto finished = std::make_unique<FinishedDownload>(std::move(target->folder_), target->file_);
  target->folder_.clear();  // kept: it belongs to the finished download now
  return finished;
}

}  // namespace ardesia::win32
