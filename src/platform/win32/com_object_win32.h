#pragma once

#include <windows.h>

#include <wrl/client.h>
#include <atomic>
#include <utility>

namespace ardesia::win32 {

// The IUnknown of a COM object of ours that implements `Interfaces` (the
// first one also answers for IUnknown). An interface that extends others
// answers for them too when it says so with a static `answers_for(iid)`.
// Made with one reference, which
// `make_com_object` hands to a ComPtr; deleted with its last reference.
// COM interfaces have no virtual destructor: the object is only ever deleted
// by its own Release, never through one of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename First, typename... Rest>
class ComObject : public First, public Rest... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == __uuidof(IUnknown)) {
      *out = static_cast<First*>(this);
    } else {
      (find<First>(iid, out) || ... || find<Rest>(iid, out));
    }
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  template <typename Interface>
  bool find(REFIID iid, void** out) {
    if constexpr (requires { Interface::answers_for(iid); }) {
      if (!Interface::answers_for(iid)) return false;
    } else if (iid != __uuidof(Interface)) {
      return false;
    }
    *out = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

// A ComPtr that takes over a reference its caller owns (one handed out by
// COM, or an object's first). mingw-w64's ComPtr::Attach adds a reference of
// its own, unlike WRL's, so that object would never be released.
template <typename Interface>
Microsoft::WRL::ComPtr<Interface> adopt(Interface* owned) {
  Microsoft::WRL::ComPtr<Interface> pointer;
  *pointer.GetAddressOf() = owned;
  return pointer;
}

template <typename Object, typename... Arguments>
Microsoft::WRL::ComPtr<Object> make_com_object(Arguments&&... arguments) {
  return adopt(new Object(std::forward<Arguments>(arguments)...));
}

}  // namespace ardesia::win32
