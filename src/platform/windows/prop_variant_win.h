#pragma once

#include <propidl.h>

namespace ardesia::platform {

// Owns a PROPVARIANT and clears it (PropVariantClear frees what its type
// holds: the CoTaskMem text of a VT_LPWSTR, a BSTR, an interface).
class PropVariant {
 public:
  PropVariant() { PropVariantInit(&value_); }
  ~PropVariant() { PropVariantClear(&value_); }
  PropVariant(const PropVariant&) = delete;
  PropVariant& operator=(const PropVariant&) = delete;

  const PROPVARIANT& get() const { return value_; }
  // For a call that fills it in; what it held before is cleared first.
  PROPVARIANT* put() {
    PropVariantClear(&value_);
    return &value_;
  }

 private:
  PROPVARIANT value_;
};

}  // namespace ardesia::platform
