#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The current user's registry as the tests see it, read and written straight
// through Win32, apart from the code under test.
namespace ardesia::testing {

struct RawValue {
  DWORD type = REG_NONE;
  std::vector<unsigned char> bytes;
  // The text of a string value, up to its terminating NUL.
  std::wstring text() const;
};

// The value exactly as stored (no expansion); nothing when it is not there.
std::optional<RawValue> raw_value(const std::wstring& key, const std::wstring& name);
bool key_exists(const std::wstring& key);

void write_raw_value(const std::wstring& key, const std::wstring& name, DWORD type,
                     const std::vector<unsigned char>& bytes);
void write_text_value(const std::wstring& key, const std::wstring& name, DWORD type,
                      const std::wstring& text);

// Removes the given values (and whole keys) when made and again when gone, so
// a test starts from nothing and leaves nothing behind.
class UserRegistryCleanup {
 public:
  struct Place {
    std::wstring key;
    std::optional<std::wstring> value;  // none: the whole key with its subkeys
  };
  explicit UserRegistryCleanup(std::vector<Place> places);
  ~UserRegistryCleanup();
  UserRegistryCleanup(const UserRegistryCleanup&) = delete;
  UserRegistryCleanup& operator=(const UserRegistryCleanup&) = delete;

 private:
  void remove() const;
  std::vector<Place> places_;
};

// Puts a value back as it was when made (or removes it when it was not there).
class RestoredUserValue {
 public:
  RestoredUserValue(std::wstring key, std::wstring name);
  ~RestoredUserValue();
  RestoredUserValue(const RestoredUserValue&) = delete;
  RestoredUserValue& operator=(const RestoredUserValue&) = delete;

 private:
  std::wstring key_;
  std::wstring name_;
  std::optional<RawValue> saved_;
};

}  // namespace ardesia::testing
