#pragma once

#include <string_view>

namespace ardesia::notifiche {

// The group id of a notification kind: the first keyword, walking the groups
// in order and each group's keywords in order, found anywhere in the
// lower-cased kind; "altro" when none is.
std::string_view classify(std::string_view kind);

}  // namespace ardesia::notifiche
