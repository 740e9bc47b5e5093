#include <gtest/gtest.h>

#include <winstring.h>

#include <string>
#include <vector>

#include "platform/windows/notifications_win.h"

namespace ardesia::platform {
namespace {

namespace abi = winrt_abi;

// IInspectable's id (mingw-w64 declares it but its libraries lack it).
constexpr GUID kInspectableId = {
    0xAF86E2E0, 0xB12D, 0x4C6A, {0x9C, 0x5A, 0xD7, 0xAA, 0x65, 0x10, 0x1E, 0x90}};

// Runtime objects are released, never deleted through a base pointer.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// What Windows hands the handler for a click on a button: activation
// arguments carrying the button's text.
class ActivatedArgs final : public abi::IToastActivatedEventArgs {
 public:
  explicit ActivatedArgs(std::wstring arguments) : arguments_(std::move(arguments)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualGUID(id, IID_IUnknown) || IsEqualGUID(id, kInspectableId) ||
        IsEqualGUID(id, abi::IToastActivatedEventArgs::kId)) {
      *out = static_cast<abi::IToastActivatedEventArgs*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Arguments(HSTRING* arguments) override {
    return WindowsCreateString(arguments_.c_str(), static_cast<UINT32>(arguments_.size()),
                               arguments);
  }
  ULONG references = 1;  // the test's own; it lives on the stack

 private:
  std::wstring arguments_;
};

// Some other event's arguments, which carry no activation text.
class OtherArgs final : public IInspectable {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualGUID(id, IID_IUnknown) || IsEqualGUID(id, kInspectableId)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

TEST(ToastActivatedHandler, HandsTheButtonsArgumentsToTheApp) {
  std::vector<std::string> received;
  const auto handler =
      make_activated_handler([&received](const std::string& arguments) { received.push_back(arguments); });
  ActivatedArgs mark_read(L"letta:ab\u00e7-1");
  ActivatedArgs body(L"");
  OtherArgs other;
  EXPECT_EQ(handler->Invoke(nullptr, &mark_read), S_OK);
  EXPECT_EQ(handler->Invoke(nullptr, &body), S_OK);
  EXPECT_EQ(handler->Invoke(nullptr, &other), S_OK);
  EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
  EXPECT_EQ(received, (std::vector<std::string>{"letta:ab\xc3\xa7-1", "", "", ""}));
  EXPECT_EQ(mark_read.references, 1u);  // what it took, it gave back
}

// Windows asks the delegate for its own interface and whether it may be called
// from any thread; anything else is refused.
TEST(ToastActivatedHandler, AnswersAsTheActivatedDelegate) {
  const auto handler = make_activated_handler([](const std::string&) {});
  for (const GUID& id : {IID_IUnknown, abi::kToastActivatedHandlerId, abi::kAgileObjectId}) {
    void* out = nullptr;
    ASSERT_EQ(handler->QueryInterface(id, &out), S_OK);
    EXPECT_EQ(out, handler.Get());
    handler->Release();
  }
  void* out = &out;
  EXPECT_EQ(handler->QueryInterface(abi::kToastDismissedHandlerId, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(handler->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

}  // namespace
}  // namespace ardesia::platform
