#pragma once

#include <ole2.h>
#include <windows.h>

namespace ardesia::win32 {

// The UI thread's apartment for the program's life: WebView2 and the shell's
// taskbar, jump list and toasts need a single-threaded COM apartment, and
// the webviews OLE's drag and drop and clipboard on top of it.
class OleApartment {
 public:
  OleApartment() : result_(OleInitialize(nullptr)) {}
  ~OleApartment() {
    if (SUCCEEDED(result_)) OleUninitialize();
  }
  OleApartment(const OleApartment&) = delete;
  OleApartment& operator=(const OleApartment&) = delete;

  bool ready() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

}  // namespace ardesia::win32
