#include "platform/windows/scheme_registration_win.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <string_view>

#include "platform/windows/command_line_win.h"
#include "platform/windows/registry_win.h"
#include "platform/windows/split_command_line_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::platform {
namespace {

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool plain_scheme(std::string_view scheme) {
  return !scheme.empty() && ascii_letter(scheme.front()) &&
         std::all_of(scheme.begin(), scheme.end(), [](char c) {
           return ascii_letter(c) || ascii_digit(c) || c == '+' || c == '-' || c == '.';
         });
}

class RegistrySchemeRegistration final : public ports::SchemeRegistration {
 public:
  RegistrySchemeRegistration(const std::string& product_name, const std::filesystem::path& program)
      : product_name_(wide_from_utf8(product_name)), program_(program) {}

  bool register_scheme(const std::string& scheme) override {
    if (!plain_scheme(scheme) || !program_.is_absolute()) return false;
    const std::wstring key = L"Software\\Classes\\" + wide_from_utf8(scheme);
    const std::wstring quoted_program = command_line(program_.native(), {});
    const bool written =
        write_user_string(key, L"", L"URL:" + product_name_ + L" Protocol") &&
        write_user_string(key, L"URL Protocol", L"") &&
        write_user_string(key + L"\\DefaultIcon", L"", quoted_program + L",0") &&
        write_user_string(key + L"\\shell\\open\\command", L"",
                          quoted_program + L" " + std::wstring(kSingleArgumentSwitch) + L" %1");
    // https://learn.microsoft.com/windows/win32/api/shlobj_core/nf-shlobj_core-shchangenotify
    if (written) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return written;
  }

 private:
  std::wstring product_name_;
  std::filesystem::path program_;
};

}  // namespace

std::unique_ptr<ports::SchemeRegistration> make_registry_scheme_registration(
    const std::string& product_name, const std::filesystem::path& program) {
  return std::make_unique<RegistrySchemeRegistration>(product_name, program);
}

}  // namespace ardesia::platform
