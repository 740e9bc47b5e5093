#include "platform/windows/jump_list_win.h"

#include <objectarray.h>
#include <shobjidl.h>
#include <windows.h>
#include <wrl/client.h>

#include "platform/windows/jump_task_link_win.h"

namespace ardesia::platform {
namespace {

using Microsoft::WRL::ComPtr;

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
    const ComPtr<IShellLinkW> link = jump_task_link(task);
    if (!link || FAILED(collection->AddObject(link.Get()))) return false;
  }
  ComPtr<IObjectArray> array;
  if (FAILED(collection.As(&array)) || FAILED(list->AddUserTasks(array.Get()))) return false;
  return session.commit();
}

}  // namespace ardesia::platform
