#pragma once

#include <string>
#include <vector>

// Values of the current user's registry (HKEY_CURRENT_USER), named by key path
// and value name; an empty name is the key's default value.
namespace ardesia::platform {

enum class RegistryRead {
  Found,
  Missing,  // no such key, no such value, or a value of another type
  Failed,   // the registry could not answer
};

struct RegistryString {
  RegistryRead read = RegistryRead::Missing;
  std::wstring text;
};

struct RegistryBinary {
  RegistryRead read = RegistryRead::Missing;
  std::vector<unsigned char> bytes;
};

// A REG_SZ value, or a REG_EXPAND_SZ one with its variables expanded.
RegistryString read_user_string(const std::wstring& key, const std::wstring& name);
RegistryBinary read_user_binary(const std::wstring& key, const std::wstring& name);

// Writes a REG_SZ value, creating the key and its parents as needed.
bool write_user_string(const std::wstring& key, const std::wstring& name, const std::wstring& text);

// A value that is not there, or whose key is not there, counts as deleted.
bool delete_user_value(const std::wstring& key, const std::wstring& name);

}  // namespace ardesia::platform
