#pragma once

#include <optional>
#include <string>

#include "ports/opener.h"

namespace ardesia::win32 {

// The text handed to the shell for `url`: only web pages (http, https), mail
// (mailto) and calls (tel) are opened, so a URL can never start a program or
// open a file. nullopt for anything else or for text that is no URL.
std::optional<std::wstring> openable_url(const std::string& url);

// The user's browser and protocol handlers through ShellExecuteExW, waiting
// for the hand-over and showing no error dialog of its own.
class Opener final : public ports::Opener {
 public:
  bool open_url(const std::string& url) override;
};

}  // namespace ardesia::win32
