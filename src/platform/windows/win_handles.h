#pragma once

#include <windows.h>

#include <objbase.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ardesia::platform {

// Owns a kernel handle (file, pipe, event, process, token) and closes it.
// Both null and INVALID_HANDLE_VALUE mean "none", as the APIs return either.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// Owns a window and destroys it; must be reset on the thread that made it.
class UniqueWindow {
 public:
  UniqueWindow() = default;
  explicit UniqueWindow(HWND window) : window_(window) {}
  ~UniqueWindow() { reset(); }
  UniqueWindow(const UniqueWindow&) = delete;
  UniqueWindow& operator=(const UniqueWindow&) = delete;
  UniqueWindow(UniqueWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
  UniqueWindow& operator=(UniqueWindow&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = std::exchange(other.window_, nullptr);
    }
    return *this;
  }

  HWND get() const { return window_; }
  bool valid() const { return window_ != nullptr; }
  void reset() {
    if (valid()) DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

// Owns a loaded module (LoadLibraryExW) and frees it.
class UniqueModule {
 public:
  UniqueModule() = default;
  explicit UniqueModule(HMODULE module) : module_(module) {}
  ~UniqueModule() { reset(); }
  UniqueModule(const UniqueModule&) = delete;
  UniqueModule& operator=(const UniqueModule&) = delete;
  UniqueModule(UniqueModule&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  UniqueModule& operator=(UniqueModule&& other) noexcept {
    if (this != &other) {
      reset();
      module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
  }

  HMODULE get() const { return module_; }
  bool valid() const { return module_ != nullptr; }
  void reset() {
    if (valid()) FreeLibrary(module_);
    module_ = nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

// A window class registered for this object alone and unregistered with it.
// The name gets a number of its own, so two owners never share a class and
// neither can pull it from under the other's windows.
class WindowClass {
 public:
  WindowClass(std::wstring_view prefix, WNDPROC procedure)
      : name_(std::wstring(prefix) + L"-" + std::to_wstring(next_number())) {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = name_.c_str();
    registered_ = RegisterClassExW(&description) != 0;
  }
  ~WindowClass() {
    if (registered_) UnregisterClassW(name_.c_str(), GetModuleHandleW(nullptr));
  }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  bool registered() const { return registered_; }
  const wchar_t* name() const { return name_.c_str(); }

 private:
  static unsigned next_number() {
    static std::atomic<unsigned> counter{0};
    return ++counter;
  }

  std::wstring name_;
  bool registered_ = false;
};

// Owns memory the system allocated for the caller with LocalAlloc
// (CommandLineToArgvW, ConvertSidToStringSidW) and frees it with LocalFree.
struct LocalFreeDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};
template <typename T>
using LocalMemory = std::unique_ptr<T, LocalFreeDeleter>;

// Owns memory COM or the shell allocated for the caller with CoTaskMemAlloc
// (SHGetKnownFolderPath) and frees it with CoTaskMemFree.
struct CoTaskMemFreeDeleter {
  void operator()(void* memory) const { CoTaskMemFree(memory); }
};
template <typename T>
using CoTaskMemory = std::unique_ptr<T, CoTaskMemFreeDeleter>;

}  // namespace ardesia::platform
