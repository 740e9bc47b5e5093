#include "lib/command_args.h"

#include <limits>

namespace ardesia {

ArgumentError::ArgumentError(const std::string& command_name, const std::string& key_name)
    : std::runtime_error("invalid args `" + key_name + "` for command `" + command_name + "`"),
      command(command_name),
      key(key_name) {}

CommandArgs::CommandArgs(std::string command, const Json& object)
    : command_(std::move(command)), object_(object) {}

const Json* CommandArgs::find(const char* key) const {
  if (!object_.is_object()) return nullptr;
  const auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

void CommandArgs::fail(const char* key) const { throw ArgumentError(command_, key); }

std::string CommandArgs::string(const char* key) const {
  if (auto value = optional_string(key)) return *value;
  fail(key);
}

double CommandArgs::number(const char* key) const {
  if (auto value = optional_number(key)) return *value;
  fail(key);
}

bool CommandArgs::boolean(const char* key) const {
  if (auto value = optional_boolean(key)) return *value;
  fail(key);
}

std::uint32_t CommandArgs::u32(const char* key) const {
  const Json* value = find(key);
  if (value == nullptr) fail(key);
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    if (n <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(n);
  } else if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    if (n >= 0 && n <= std::numeric_limits<std::uint32_t>::max()) {
      return static_cast<std::uint32_t>(n);
    }
  }
  fail(key);
}

std::optional<std::string> CommandArgs::optional_string(const char* key) const {
  const Json* value = find(key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) fail(key);
  return value->get<std::string>();
}

std::optional<double> CommandArgs::optional_number(const char* key) const {
  const Json* value = find(key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number()) fail(key);
  return value->get<double>();
}

std::optional<bool> CommandArgs::optional_boolean(const char* key) const {
  const Json* value = find(key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) fail(key);
  return value->get<bool>();
}

}  // namespace ardesia
