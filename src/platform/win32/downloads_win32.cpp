#include "platform/win32/downloads_win32.h"

#include <shellapi.h>

#include <set>
#include <system_error>

#include "base/download_names.h"
#include "notifiche/download_notices.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {

using Microsoft::WRL::ComPtr;
namespace fs = std::filesystem;

struct Downloads::Running {
  fs::path path;
  HWND window = nullptr;
  std::wstring base_title;
  EventRegistration progress;
  EventRegistration state;
};

namespace {

constexpr std::size_t kShownNoticesKept = 20;

std::wstring title_of(HWND window) {
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
  return title;
}

void open_in_explorer(const fs::path& folder) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = folder.c_str();
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&info);
}

bool writable_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) return false;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

}  // namespace

Downloads::Downloads(ports::Notifications& notifications, std::string app_id, Folder folder,
                     std::function<void(std::function<void()>)> post)
    : notifications_(notifications),
      app_id_(std::move(app_id)),
      folder_(std::move(folder)),
      post_(std::move(post)) {}

Downloads::~Downloads() = default;

EventRegistration Downloads::watch(ICoreWebView2* view, HWND window) {
  ComPtr<ICoreWebView2_4> downloads;
  if (view == nullptr || FAILED(view->QueryInterface(IID_PPV_ARGS(&downloads)))) return {};
  const auto handler = make_handler<ICoreWebView2DownloadStartingEventHandler>(
      [this, window](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
        if (args != nullptr) start(*args, window);
        return S_OK;
      });
  return EventRegistration::add(downloads.Get(), &ICoreWebView2_4::add_DownloadStarting,
                                &ICoreWebView2_4::remove_DownloadStarting, handler);
}

void Downloads::start(ICoreWebView2DownloadStartingEventArgs& args, HWND window) {
  // Ours to place and show: the engine's download bar never appears.
  args.put_Handled(TRUE);
  const std::wstring suggested_path =
      platform::wide_from_utf8(utf8_out([&](LPWSTR* out) { return args.get_ResultFilePath(out); }));
  const std::string wanted =
      download_file_name(platform::utf8_from_wide(fs::path(suggested_path).filename().wstring()));
  const std::optional<fs::path> folder = folder_ ? folder_() : std::nullopt;
  std::set<fs::path> in_flight;
  for (const auto& [id, running] : running_) in_flight.insert(running->path);
  const std::string name =
      folder && writable_folder(*folder)
          ? unique_file_name(wanted,
                             [&](const std::string& candidate) {
                               const fs::path path = *folder / platform::wide_from_utf8(candidate);
                               std::error_code error;
                               return fs::exists(path, error) || error ||
                                      in_flight.count(path) != 0;
                             })
          : std::string();
  ComPtr<ICoreWebView2DownloadOperation> operation;
  if (name.empty() || FAILED(args.get_DownloadOperation(&operation)) || !operation) {
    // No folder to write to, or no free name left in it.
    args.put_Cancel(TRUE);
    tell(notifiche::download_refused_toast(
             app_id_, wanted, folder ? platform::utf8_from_wide(folder->wstring()) : std::string()),
         {});
    return;
  }
  auto running = std::make_unique<Running>();
  running->path = *folder / platform::wide_from_utf8(name);
  running->window = window;
  running->base_title = IsWindow(window) ? title_of(window) : std::wstring();
  args.put_ResultFilePath(running->path.c_str());

  const std::uint64_t id = ++next_id_;
  running->progress = EventRegistration::add(
      operation.Get(), &ICoreWebView2DownloadOperation::add_BytesReceivedChanged,
      &ICoreWebView2DownloadOperation::remove_BytesReceivedChanged,
      make_handler<ICoreWebView2BytesReceivedChangedEventHandler>(
          [this, id, name](ICoreWebView2DownloadOperation* sender, IUnknown*) {
            const auto found = running_.find(id);
            if (sender == nullptr || found == running_.end()) return S_OK;
            const Running& r = *found->second;
            INT64 received = 0;
            INT64 total = 0;
            sender->get_BytesReceived(&received);
            sender->get_TotalBytesToReceive(&total);
            if (IsWindow(r.window)) {
              const std::string title = notifiche::download_progress_title(
                  platform::utf8_from_wide(r.base_title), name, received, total);
              SetWindowTextW(r.window, platform::wide_from_utf8(title).c_str());
            }
            return S_OK;
          }));
  running->state = EventRegistration::add(
      operation.Get(), &ICoreWebView2DownloadOperation::add_StateChanged,
      &ICoreWebView2DownloadOperation::remove_StateChanged,
      make_handler<ICoreWebView2StateChangedEventHandler>(
          [this, id](ICoreWebView2DownloadOperation* sender, IUnknown*) {
            COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
            if (sender == nullptr || FAILED(sender->get_State(&state)) ||
                state == COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS) {
              return S_OK;
            }
            // A download that broke off waits to be resumed, which no one
            // here asks for: it ends there, as failed.
            if (state == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED) sender->Cancel();
            finish(id, state == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED);
            return S_OK;
          }));
  running_.emplace(id, std::move(running));
}

void Downloads::finish(std::uint64_t id, bool completed) {
  const auto found = running_.find(id);
  if (found == running_.end()) return;
  std::shared_ptr<Running> done(std::move(found->second));
  running_.erase(found);
  if (IsWindow(done->window)) SetWindowTextW(done->window, done->base_title.c_str());
  const std::string file_name = platform::utf8_from_wide(done->path.filename().wstring());
  if (completed) {
    tell(notifiche::download_saved_toast(
             app_id_, file_name,
             platform::utf8_from_wide(done->path.parent_path().filename().wstring())),
         done->path.parent_path());
  } else {
    tell(notifiche::download_failed_toast(app_id_, file_name), {});
  }
  // Its handlers are running now: they go once the engine's call returns.
  if (post_) post_([done] {});
}

void Downloads::tell(const ports::Toast& toast, const fs::path& folder_to_open) {
  ports::ToastActivation on_activated = [](const std::string&) {};
  if (!folder_to_open.empty()) {
    // A click may come on any thread; the folder opens on the windows' thread.
    on_activated = [post = post_, folder = folder_to_open](const std::string&) {
      post([folder] { open_in_explorer(folder); });
    };
  }
  auto shown = notifications_.show_toast(toast, std::move(on_activated));
  if (!shown) {
    notifications_.show_plain(toast.title, toast.body);
    return;
  }
  shown_.push_back(std::move(shown));
  if (shown_.size() > kShownNoticesKept) shown_.pop_front();
}

}  // namespace ardesia::win32
