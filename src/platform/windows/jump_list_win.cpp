#include "platform/windows/jump_list_win.h"

#include <objectarray.h>
#include <oleauto.h>
#include <propkey.h>
#include <propsys.h>
#include <shobjidl.h>
#include <windows.h>
#include <wrl/client.h>

#include "platform/windows/wide_text.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;

// Holds a PROPVARIANT and clears it.
class PropertyValue {
 public:
  PropertyValue() { PropVariantInit(&value_); }
  ~PropertyValue() { PropVariantClear(&value_); }
  PropertyValue(const PropertyValue&) = delete;
  PropertyValue& operator=(const PropertyValue&) = delete;
  PROPVARIANT& get() { return value_; }

 private:
  PROPVARIANT value_;
};

ComPtr<IShellLinkW> task_link(const ports::JumpTask& task) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&link)))) {
    return nullptr;
  }
  const std::wstring title = wide_from_utf8(task.title);
  if (FAILED(link->SetPath(task.program.c_str())) ||
      FAILED(link->SetArguments(wide_from_utf8(task.arguments).c_str())) ||
      FAILED(link->SetIconLocation(task.icon.c_str(), 0)) ||
      FAILED(link->SetDescription(title.c_str()))) {
    return nullptr;
  }
  // The jump list shows a task under its title property, not its description.
  ComPtr<IPropertyStore> properties;
  if (FAILED(link.As(&properties))) return nullptr;
  PropertyValue value;
  value.get().vt = VT_BSTR;
  value.get().bstrVal = SysAllocString(title.c_str());
  if (value.get().bstrVal == nullptr || FAILED(properties->SetValue(PKEY_Title, value.get())) ||
      FAILED(properties->Commit())) {
    return nullptr;
  }
  return link;
}

// Ends a list that was begun but not committed, leaving the old one.
class ListSession {
 public:
  explicit ListSession(ICustomDestinationList& list) : list_(list) {}
  ~ListSession() {
    if (!committed_) list_.AbortList();
  }
  ListSession(const ListSession&) = delete;
  ListSession& operator=(const ListSession&) = delete;
  bool commit() {
    committed_ = SUCCEEDED(list_.CommitList());
    return committed_;
  }

 private:
  ICustomDestinationList& list_;
  bool committed_ = false;
};

}  // namespace

bool write_jump_list(const std::vector<ports::JumpTask>& tasks) {
  ComPtr<ICustomDestinationList> list;
  if (FAILED(CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&list)))) {
    return false;
  }
  UINT min_slots = 0;
  ComPtr<IObjectArray> removed;
  if (FAILED(list->BeginList(&min_slots, IID_PPV_ARGS(&removed)))) return false;
  ListSession session(*list.Get());
  ComPtr<IObjectCollection> collection;
  if (FAILED(CoCreateInstance(CLSID_EnumerableObjectCollection, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&collection)))) {
    return false;
  }
  for (const ports::JumpTask& task : tasks) {
    const ComPtr<IShellLinkW> link = task_link(task);
    if (!link || FAILED(collection->AddObject(link.Get()))) return false;
  }
  ComPtr<IObjectArray> array;
  if (FAILED(collection.As(&array)) || FAILED(list->AddUserTasks(array.Get()))) return false;
  return session.commit();
}

}  // namespace ardesia::platform
