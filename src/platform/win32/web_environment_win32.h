#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/win32/environment_options_win32.h"
#include "platform/win32/webview2_loader_win32.h"

namespace ardesia::win32 {

// A web environment, or why there is none.
struct MadeEnvironment {
  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment;
  std::optional<WebViewFailure> failure;
};

// Makes the program's one web environment (one browser process for every
// window), first at start and again when its browser process has gone.
class EnvironmentMaker {
 public:
  EnvironmentMaker(WebView2Loader loader, std::filesystem::path user_data_folder,
                   EnvironmentSettings settings);

  using Done = std::function<void(MadeEnvironment)>;
  // Asks WebView2; `done` is called once, from this thread's message loop,
  // or before this returns when the ask itself fails.
  void make(Done done) const;

 private:
  WebView2Loader loader_;
  std::wstring user_data_folder_;
  Microsoft::WRL::ComPtr<EnvironmentOptions> options_;
};

// The environment at start, before any window: this thread's messages are
// pumped until WebView2 answers, for `bound` at most (then NoAnswer).
MadeEnvironment make_environment_now(const EnvironmentMaker& maker,
                                     std::chrono::milliseconds bound = std::chrono::seconds(60));

}  // namespace ardesia::win32
