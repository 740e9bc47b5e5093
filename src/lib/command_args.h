#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/json.h"

namespace ardesia {

// A missing or mistyped argument: the call is rejected and has no effect.
class ArgumentError : public std::runtime_error {
 public:
  ArgumentError(const std::string& command, const std::string& key);
  const std::string command;
  const std::string key;
};

// Typed reading of a command's JSON arguments. Handlers read every argument,
// in table order, before they do anything, so a bad call has no effect.
class CommandArgs {
 public:
  CommandArgs(std::string command, const Json& object);

  std::string string(const char* key) const;
  double number(const char* key) const;
  std::uint32_t u32(const char* key) const;
  bool boolean(const char* key) const;
  // Missing and null both mean absent; any other type is an error.
  std::optional<std::string> optional_string(const char* key) const;
  std::optional<double> optional_number(const char* key) const;
  std::optional<bool> optional_boolean(const char* key) const;

 private:
  const Json* find(const char* key) const;
  [[noreturn]] void fail(const char* key) const;

  std::string command_;
  const Json& object_;
};

}  // namespace ardesia
