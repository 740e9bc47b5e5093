#include "platform/windows/notifications_win.h"

#include <roapi.h>
#include <winstring.h>

#include <atomic>

#include "platform/windows/wide_text.h"
#include "platform/windows/winrt_abi_win.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;
namespace abi = winrt_abi;

class ActivatedHandler final : public abi::IEventHandler {
 public:
  explicit ActivatedHandler(ports::ToastActivation on_activated)
      : on_activated_(std::move(on_activated)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualGUID(id, IID_IUnknown) || IsEqualGUID(id, abi::kToastActivatedHandlerId) ||
        IsEqualGUID(id, abi::kAgileObjectId)) {
      *out = static_cast<abi::IEventHandler*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(IInspectable*, IInspectable* event_args) override {
    std::string arguments;
    if (const auto activated = query<abi::IToastActivatedEventArgs>(event_args)) {
      HSTRING text = nullptr;
      if (SUCCEEDED(activated->get_Arguments(&text))) {
        arguments = utf8_from_hstring(text);
        WindowsDeleteString(text);
      }
    }
    on_activated_(arguments);
    return S_OK;
  }

 private:
  ~ActivatedHandler() = default;

  std::atomic<ULONG> references_{1};
  const ports::ToastActivation on_activated_;
};

// A shown toast; letting it go unhooks its handler.
class WindowsShownToast final : public ports::ShownToast {
 public:
  WindowsShownToast(ComPtr<abi::IToastNotification> toast, EventRegistrationToken activated)
      : toast_(std::move(toast)), activated_(activated) {}
  ~WindowsShownToast() override { toast_->remove_Activated(activated_); }
  WindowsShownToast(const WindowsShownToast&) = delete;
  WindowsShownToast& operator=(const WindowsShownToast&) = delete;

 private:
  ComPtr<abi::IToastNotification> toast_;
  EventRegistrationToken activated_;
};

ComPtr<abi::IXmlDocument> toast_document(const std::string& xml) {
  ComPtr<IInspectable> document;
  const HString class_name(L"Windows.Data.Xml.Dom.XmlDocument");
  if (FAILED(RoActivateInstance(class_name.get(), document.GetAddressOf()))) return nullptr;
  const auto loader = query<abi::IXmlDocumentIO>(document.Get());
  const HString text(wide_from_utf8(xml));
  if (!loader || FAILED(loader->LoadXml(text.get()))) return nullptr;
  return query<abi::IXmlDocument>(document.Get());
}

ComPtr<abi::IToastNotifier> notifier_for(const std::string& app_id) {
  ComPtr<abi::IToastNotificationManagerStatics> manager;
  if (FAILED(runtime_statics(L"Windows.UI.Notifications.ToastNotificationManager", manager))) {
    return nullptr;
  }
  ComPtr<abi::IToastNotifier> notifier;
  const HString id(wide_from_utf8(app_id));
  if (FAILED(manager->CreateToastNotifierWithId(id.get(), notifier.GetAddressOf()))) {
    return nullptr;
  }
  return notifier;
}

}  // namespace

std::unique_ptr<ports::ShownToast> WindowsNotifications::show_toast(
    const ports::Toast& toast, ports::ToastActivation on_activated) {
  const ComPtr<abi::IXmlDocument> document = toast_document(toast.xml);
  if (!document) return nullptr;
  ComPtr<abi::IToastNotificationFactory> factory;
  if (FAILED(runtime_statics(L"Windows.UI.Notifications.ToastNotification", factory))) {
    return nullptr;
  }
  ComPtr<abi::IToastNotification> notification;
  if (FAILED(factory->CreateToastNotification(document.Get(), notification.GetAddressOf()))) {
    return nullptr;
  }
  const ComPtr<abi::IToastNotifier> notifier = notifier_for(toast.app_id);
  if (!notifier) return nullptr;
  const ComPtr<abi::IEventHandler> handler = make_activated_handler(std::move(on_activated));
  EventRegistrationToken activated{};
  if (FAILED(notification->add_Activated(handler.Get(), &activated))) return nullptr;
  if (FAILED(notifier->Show(notification.Get()))) {
    notification->remove_Activated(activated);
    return nullptr;
  }
  return std::make_unique<WindowsShownToast>(std::move(notification), activated);
}

ComPtr<abi::IEventHandler> make_activated_handler(ports::ToastActivation on_activated) {
  // Takes the object's first reference: mingw-w64's ComPtr::Attach would add one.
  ComPtr<abi::IEventHandler> handler;
  *handler.GetAddressOf() = new ActivatedHandler(std::move(on_activated));
  return handler;
}

bool WindowsNotifications::show_plain(const std::string&, const std::string&) { return false; }

bool is_busy_state(QUERY_USER_NOTIFICATION_STATE state) {
  return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN ||
         state == QUNS_PRESENTATION_MODE;
}

bool WindowsNotifications::is_busy() {
  QUERY_USER_NOTIFICATION_STATE state{};
  return SUCCEEDED(SHQueryUserNotificationState(&state)) && is_busy_state(state);
}

}  // namespace ardesia::platform
