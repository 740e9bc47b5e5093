#pragma once

#include <atomic>

#include "platform/win32/com_object_win32.h"
#include "sdk.h"

namespace ardesia::stand_in {

// How many of the stand-in's COM objects are alive: the tests' leak check.
std::atomic<long>& live_objects();

// One stand-in object: the shell's own COM object base, counted. Give it
// Unimplemented<Interface> (generated): what the object does not override
// answers E_NOTIMPL, and it answers for every interface that one extends.
template <typename... Interfaces>
class StandInObject : public win32::ComObject<Interfaces...> {
 protected:
  StandInObject() { ++live_objects(); }
  ~StandInObject() override { --live_objects(); }
};

using win32::make_com_object;

}  // namespace ardesia::stand_in
