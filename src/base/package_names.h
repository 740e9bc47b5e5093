#pragma once

#include <string_view>

// The names the Store package's manifest (packaging/msix/AppxManifest.xml)
// declares and the program relies on; a unit test holds both to one text.
namespace ardesia::package_names {

// The application's id in its package: the toasts' "<family>!App".
inline constexpr std::string_view kApplicationId = "App";
// The package's start-up task, switched from the quick menu.
inline constexpr std::string_view kStartupTaskId = "AvvioArdesia";
// The argument of a start at sign-in: the main window starts hidden.
inline constexpr std::string_view kHiddenStartArgument = "--nascosta";

}  // namespace ardesia::package_names
