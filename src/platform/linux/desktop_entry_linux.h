#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/taskbar.h"

// Reading and writing the small freedesktop.org files the desktop integration
// keeps for the current user: desktop entries and mimeapps.list.
namespace ardesia::platform {

// One argument of a desktop entry's Exec key, ready to write into the file:
// always quoted, with '"', '`', '$' and '\' escaped, '%' doubled so it is no
// field code, then escaped as a string value (so a literal backslash takes
// four). https://specifications.freedesktop.org/desktop-entry-spec/latest/exec-variables.html
std::string desktop_exec_argument(std::string_view argument);

// The text of an application desktop entry named `name` whose Exec key is
// `exec` (arguments already quoted), then `extra_lines` (each ending in "\n").
std::string application_entry(std::string_view name, std::string_view exec,
                              std::string_view extra_lines);

// A desktop action: the launcher's menu entry `name` starting the program
// with `argument`. `id` names its group, letters and digits only.
// https://specifications.freedesktop.org/desktop-entry-spec/latest/extra-actions.html
struct DesktopAction {
  std::string id;
  std::string name;
  std::string argument;
};

// The jump-list tasks as desktop actions, each named after its link's path
// ("ardesia://quiz/" gives "quiz").
std::vector<DesktopAction> desktop_actions(const std::vector<ports::JumpTask>& tasks);

// The "Actions=" line for the main group, then (after `entry_text`) one
// "[Desktop Action id]" group per action running `program`; `entry_text` as
// it was when there are no actions.
std::string with_actions(std::string entry_text, const std::vector<DesktopAction>& actions,
                         std::string_view program);

// `text` (a desktop entry or mimeapps.list) with `key=value` in its `group`:
// the key's first line takes it and its repeats go, else it ends the group,
// else a new group at the end holds it; no `value` removes the key. Every
// other line is kept as it was.
std::string with_group_value(std::string_view text, std::string_view group, std::string_view key,
                             std::optional<std::string_view> value);

// The trimmed value of the key's first line in `group`, if any.
std::optional<std::string> group_value(std::string_view text, std::string_view group,
                                       std::string_view key);

// Whether `text` has the group "[group]".
bool has_group(std::string_view text, std::string_view group);

// `mimeapps` with `desktop_id` as the default handler of `mime_type` in its
// [Default Applications] group; every other line is kept as it was.
// https://specifications.freedesktop.org/mime-apps-spec/latest/default.html
std::string with_default_application(std::string_view mimeapps, std::string_view mime_type,
                                     std::string_view desktop_id);

// The first desktop id `mimeapps` names as the default handler of `mime_type`
// in its [Default Applications] group, if any.
std::optional<std::string> default_application(std::string_view mimeapps,
                                               std::string_view mime_type);

// An XDG base folder: the variable when it holds an absolute path, else
// $HOME joined with `fallback`; nothing when neither is known.
std::optional<std::filesystem::path> xdg_home(const char* variable,
                                              const std::filesystem::path& fallback);

// Whole text of a file; nothing when it cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& file);

// Replaces `file` (or the file a symbolic link there points to) with `text`
// through a temporary file and a rename, creating the folder as needed. A file
// that already holds `text` is left untouched.
bool write_text_file(const std::filesystem::path& file, std::string_view text);

}  // namespace ardesia::platform
