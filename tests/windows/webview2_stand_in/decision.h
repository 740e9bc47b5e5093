#pragma once

#include <functional>
#include <memory>

#include "com_object.h"

namespace ardesia::stand_in {

// When the answer to an event goes back to the engine: once its handlers
// have run and every deferral taken from its arguments is complete, as in
// the runtime. A deferral let go without Complete counts as complete, so a
// forgetful handler cannot hold the page forever.
class Decision : public std::enable_shared_from_this<Decision> {
 public:
  // What applies the answer; set before the handlers run.
  void on_settled(std::function<void()> apply) { apply_ = std::move(apply); }

  // After the handlers ran.
  void handlers_done() {
    handlers_running_ = false;
    apply_if_settled();
  }
  // The arguments' GetDeferral.
  HRESULT defer(ICoreWebView2Deferral** deferral);

 private:
  friend class Deferral;
  void deferral_done() {
    --deferred_;
    apply_if_settled();
  }
  void apply_if_settled() {
    if (handlers_running_ || deferred_ > 0 || settled_) return;
    settled_ = true;
    // Dropped once run: it holds the arguments, which hold this.
    std::exchange(apply_, nullptr)();
  }

  std::function<void()> apply_;
  bool handlers_running_ = true;
  bool settled_ = false;
  int deferred_ = 0;
};

class Deferral final : public StandInObject<Unimplemented<ICoreWebView2Deferral>> {
 public:
  explicit Deferral(std::shared_ptr<Decision> decision) : decision_(std::move(decision)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    if (decision_ == nullptr) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    std::exchange(decision_, nullptr)->deferral_done();
    return S_OK;
  }

 private:
  ~Deferral() override {
    if (decision_ != nullptr) decision_->deferral_done();
  }
  std::shared_ptr<Decision> decision_;
};

inline HRESULT Decision::defer(ICoreWebView2Deferral** deferral) {
  if (deferral == nullptr) return E_POINTER;
  if (settled_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  ++deferred_;
  *deferral = make_com_object<Deferral>(shared_from_this()).Detach();
  return S_OK;
}

}  // namespace ardesia::stand_in
