#pragma once

// The few Windows Runtime interfaces the program calls, declared from their
// published interface ids and method order (the C++ headers of the Windows
// SDK are not part of mingw-w64). Only the methods used are named; the slots
// before them keep the order. Each runtime object is reached through COM, so
// these are plain IInspectable-derived interfaces.
#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>
#include <windows.h>

#include <cstdint>

// These objects are released through their reference count, never deleted,
// so their destructors need not be virtual.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

namespace ardesia::platform::winrt_abi {

// A method that is there but not called, holding its place in the table.
#define ARDESIA_UNUSED_SLOT(name) virtual HRESULT STDMETHODCALLTYPE name() = 0

// Windows.Foundation.IAsyncInfo: the state of any asynchronous operation.
enum class AsyncStatus : std::int32_t { Started = 0, Completed = 1, Canceled = 2, Error = 3 };
struct IAsyncInfo : IInspectable {
  static constexpr GUID kId = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  ARDESIA_UNUSED_SLOT(get_Id);
  virtual HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) = 0;
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
  ARDESIA_UNUSED_SLOT(Close);
};

// Windows.Foundation.IAsyncOperation<T>, for a result that is an object
// (`Result` = the interface) or a 32-bit enumeration. Its id depends on T and
// is never asked for: the operation comes typed from the call that starts it.
template <typename Result>
struct IAsyncOperation : IInspectable {
  ARDESIA_UNUSED_SLOT(put_Completed);
  ARDESIA_UNUSED_SLOT(get_Completed);
  virtual HRESULT STDMETHODCALLTYPE GetResults(Result* result) = 0;
};

// Windows.Foundation.Collections.IVectorView<T>, of objects.
struct IVectorView : IInspectable {
  ARDESIA_UNUSED_SLOT(GetAt);
  virtual HRESULT STDMETHODCALLTYPE get_Size(std::uint32_t* size) = 0;
};

// Windows.Data.Xml.Dom: the toast document.
struct IXmlDocument : IInspectable {
  static constexpr GUID kId = {0xF7F3A506, 0x1E87, 0x42D6, {0xBC, 0xFB, 0xB8, 0xC8, 0x09, 0xFA, 0x54, 0x94}};
};
struct IXmlDocumentIO : IInspectable {
  static constexpr GUID kId = {0x6CD0E74E, 0xEE65, 0x4489, {0x9E, 0xBF, 0xCA, 0x43, 0xE8, 0x7B, 0xA6, 0x37}};
  virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

// Windows.UI.Notifications: toasts.
struct IToastNotification : IInspectable {
  static constexpr GUID kId = {0x997E2675, 0x059E, 0x4E60, {0x8B, 0x06, 0x17, 0x60, 0x91, 0x7C, 0x8B, 0x80}};
  ARDESIA_UNUSED_SLOT(get_Content);
  ARDESIA_UNUSED_SLOT(put_ExpirationTime);
  ARDESIA_UNUSED_SLOT(get_ExpirationTime);
  virtual HRESULT STDMETHODCALLTYPE add_Dismissed(IUnknown* handler,
                                                  EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Activated(IUnknown* handler,
                                                  EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Activated(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Failed(IUnknown* handler,
                                               EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Failed(EventRegistrationToken token) = 0;
};
struct IToastNotificationFactory : IInspectable {
  static constexpr GUID kId = {0x04124B20, 0x82C6, 0x4229, {0xB1, 0x09, 0xFD, 0x9E, 0xD4, 0x66, 0x2B, 0x53}};
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* content,
                                                            IToastNotification** toast) = 0;
};
struct IToastNotifier : IInspectable {
  static constexpr GUID kId = {0x75927B93, 0x03F3, 0x41EC, {0x91, 0xD3, 0x6E, 0x5B, 0xAC, 0x1B, 0x38, 0xE7}};
  virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification* toast) = 0;
};
struct IToastNotificationManagerStatics : IInspectable {
  static constexpr GUID kId = {0x50AC103F, 0xD235, 0x4598, {0xBB, 0xEF, 0x98, 0xFE, 0x4D, 0x1A, 0x3A, 0xD4}};
  ARDESIA_UNUSED_SLOT(CreateToastNotifier);
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING app_id,
                                                              IToastNotifier** notifier) = 0;
};
struct IToastActivatedEventArgs : IInspectable {
  static constexpr GUID kId = {0xE3BF92F3, 0xC197, 0x436F, {0x82, 0x65, 0x06, 0x25, 0x82, 0x4F, 0x8D, 0xAC}};
  virtual HRESULT STDMETHODCALLTYPE get_Arguments(HSTRING* arguments) = 0;
};

// A delegate, as an event handler of ours implements it: Invoke follows
// IUnknown's methods. Deleted only by itself, when released.
struct IEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IInspectable* sender, IInspectable* args) = 0;

 protected:
  ~IEventHandler() = default;
};

// TypedEventHandler<ToastNotification, Object>, <.., ToastDismissedEventArgs>
// and <.., ToastFailedEventArgs>: delegates, plain IUnknown with Invoke.
inline constexpr GUID kToastActivatedHandlerId = {
    0xAB54DE2D, 0x97D9, 0x5528, {0xB6, 0xAD, 0x10, 0x5A, 0xFE, 0x15, 0x65, 0x30}};
inline constexpr GUID kToastDismissedHandlerId = {
    0x61C2402F, 0x0ED0, 0x5A18, {0xAB, 0x69, 0x59, 0xF4, 0xAA, 0x99, 0xA3, 0x68}};
inline constexpr GUID kToastFailedHandlerId = {
    0x95E3E803, 0xC969, 0x5E3A, {0x97, 0x53, 0xEA, 0x2A, 0xD2, 0x2A, 0x9A, 0x33}};
// IAgileObject: our handlers may be called on any thread.
inline constexpr GUID kAgileObjectId = {
    0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};

// Windows.Services.Store: the Store's view of the app's packages.
struct IStoreContext : IInspectable {
  static constexpr GUID kId = {0xAC98B6BE, 0xF4FD, 0x4912, {0xBA, 0xBD, 0x50, 0x35, 0xE5, 0xE8, 0xBC, 0xAB}};
  ARDESIA_UNUSED_SLOT(get_User);
  ARDESIA_UNUSED_SLOT(add_OfflineLicensesChanged);
  ARDESIA_UNUSED_SLOT(remove_OfflineLicensesChanged);
  ARDESIA_UNUSED_SLOT(GetCustomerPurchaseIdAsync);
  ARDESIA_UNUSED_SLOT(GetCustomerCollectionsIdAsync);
  ARDESIA_UNUSED_SLOT(GetAppLicenseAsync);
  ARDESIA_UNUSED_SLOT(GetStoreProductForCurrentAppAsync);
  ARDESIA_UNUSED_SLOT(GetStoreProductsAsync);
  ARDESIA_UNUSED_SLOT(GetAssociatedStoreProductsAsync);
  ARDESIA_UNUSED_SLOT(GetAssociatedStoreProductsWithPagingAsync);
  ARDESIA_UNUSED_SLOT(GetUserCollectionAsync);
  ARDESIA_UNUSED_SLOT(GetUserCollectionWithPagingAsync);
  ARDESIA_UNUSED_SLOT(ReportConsumableFulfillmentAsync);
  ARDESIA_UNUSED_SLOT(GetConsumableBalanceRemainingAsync);
  ARDESIA_UNUSED_SLOT(AcquireStoreLicenseForOptionalPackageAsync);
  ARDESIA_UNUSED_SLOT(RequestPurchaseAsync);
  ARDESIA_UNUSED_SLOT(RequestPurchaseWithPurchasePropertiesAsync);
  virtual HRESULT STDMETHODCALLTYPE GetAppAndOptionalStorePackageUpdatesAsync(
      IAsyncOperation<IVectorView*>** operation) = 0;
};
struct IStoreContextStatics : IInspectable {
  static constexpr GUID kId = {0x9C06EE5F, 0x15C0, 0x4E72, {0x93, 0x30, 0xD6, 0x19, 0x1C, 0xEB, 0xD1, 0x9C}};
  virtual HRESULT STDMETHODCALLTYPE GetDefault(IStoreContext** context) = 0;
};

// Windows.ApplicationModel.StartupTask: the package's start-up task.
enum class StartupTaskState : std::int32_t {
  Disabled = 0,
  DisabledByUser = 1,
  Enabled = 2,
  DisabledByPolicy = 3,
  EnabledByPolicy = 4
};
struct IStartupTask : IInspectable {
  static constexpr GUID kId = {0xF75C23C8, 0xB5F2, 0x4F6C, {0x88, 0xDD, 0x36, 0xCB, 0x1D, 0x59, 0x9D, 0x17}};
  virtual HRESULT STDMETHODCALLTYPE RequestEnableAsync(
      IAsyncOperation<StartupTaskState>** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE Disable() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_State(StartupTaskState* state) = 0;
};
struct IStartupTaskStatics : IInspectable {
  static constexpr GUID kId = {0xEE5B60BD, 0xA148, 0x41A7, {0xB2, 0x6E, 0xE8, 0xB8, 0x8A, 0x1E, 0x62, 0xF8}};
  ARDESIA_UNUSED_SLOT(GetForCurrentPackageAsync);
  virtual HRESULT STDMETHODCALLTYPE GetAsync(HSTRING task_id,
                                             IAsyncOperation<IStartupTask*>** operation) = 0;
};

#undef ARDESIA_UNUSED_SLOT

}  // namespace ardesia::platform::winrt_abi

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
