#include "platform/windows/autostart_win.h"

#include <windows.h>

#include <array>

#include "platform/windows/command_line_win.h"
#include "platform/windows/registry_win.h"
#include "platform/windows/split_command_line_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::platform {
namespace {

const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const std::array<std::wstring, 1> kHiddenStart = {L"--nascosta"};

bool same_file_name(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

class RunKeyAutostart final : public ports::Autostart {
 public:
  RunKeyAutostart(const std::string& product_name, const std::filesystem::path& program)
      : name_(wide_from_utf8(product_name)), program_(program) {}

  std::optional<bool> is_enabled() override {
    const RegistryString run = read_user_string(kRunKey, name_);
    if (run.read == RegistryRead::Failed) return std::nullopt;
    if (run.read == RegistryRead::Missing || !starts_this_program(run.text)) return false;
    const RegistryBinary approval = read_user_binary(kStartupApprovedKey, name_);
    if (approval.read == RegistryRead::Failed) return std::nullopt;
    const bool switched_off = approval.read == RegistryRead::Found && !approval.bytes.empty() &&
                              approval.bytes.front() % 2 == 1;
    return !switched_off;
  }

  bool enable() override {
    // Without an absolute path the entry could start nothing, or something else.
    if (!program_.is_absolute()) return false;
    return write_user_string(kRunKey, name_, command_line(program_.native(), kHiddenStart)) &&
           delete_user_value(kStartupApprovedKey, name_);
  }

  bool disable() override {
    const bool run_removed = delete_user_value(kRunKey, name_);
    return delete_user_value(kStartupApprovedKey, name_) && run_removed;
  }

 private:
  bool starts_this_program(std::wstring_view command) const {
    const auto arguments = split_command_line(command);
    return !arguments.empty() && same_file_name(arguments.front(), program_.native());
  }

  std::wstring name_;
  std::filesystem::path program_;
};

}  // namespace

std::unique_ptr<ports::Autostart> make_run_key_autostart(const std::string& product_name,
                                                         const std::filesystem::path& program) {
  return std::make_unique<RunKeyAutostart>(product_name, program);
}

}  // namespace ardesia::platform
