#pragma once

#include <windows.h>

#include <objbase.h>

#include <memory>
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
