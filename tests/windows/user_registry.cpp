/*
 * Reads and writes values under HKEY_CURRENT_USER and undoes a test's changes in destructors. What
 * raw_value returns can be decoded by RawValue::text or kept by RestoredUserValue, whose
 * destructor writes the same type and bytes back. Text is encoded by write_text_value and stored
 * through write_raw_value, which throws on failure, while the destructors ignore failures.
 */
#include "windows/user_registry.h"

#include <stdexcept>

namespace ardesia::testing {

std::wstring RawValue::text() const {
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Low byte first: F2 00 gives 0x00F2. An odd last byte is dropped, so 5 bytes give 2 units.
    text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return text.substr(0, text.find(L'\0'));
}

std::optional<RawValue> raw_value(const std::wstring& key, const std::wstring& name) {
  RawValue value;
  DWORD size = 0;
  const DWORD flags = RRF_RT_ANY | RRF_NOEXPAND;
  // With no buffer this call only reports the type and size; any failure here counts as no value.
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), flags, &value.type, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.bytes.resize(size);
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), flags, &value.type,
                   value.bytes.data(), &size) != ERROR_SUCCESS) {
    throw std::runtime_error("a registry value changed while the test read it");
  }
  // The second call sets size to the bytes it copied, which can be fewer than first reported.
  value.bytes.resize(size);
  return value;
}

bool key_exists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

void write_raw_value(const std::wstring& key, const std::wstring& name, DWORD type,
                     const std::vector<unsigned char>& bytes) {
  if (RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), type, bytes.data(),
                      static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS) {
    throw std::runtime_error("the test could not write a registry value");
  }
}

void write_text_value(const std::wstring& key, const std::wstring& name, DWORD type,
                      const std::wstring& text) {
  std::vector<unsigned char> bytes;
  // The terminating NUL is stored too: "ab" becomes 61 00 62 00 00 00.
  for (const wchar_t unit : text + L'\0') {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  write_raw_value(key, name, type, bytes);
}

UserRegistryCleanup::UserRegistryCleanup(std::vector<Place> places) : places_(std::move(places)) {
  remove();
}

UserRegistryCleanup::~UserRegistryCleanup() { remove(); }

void UserRegistryCleanup::remove() const {
  for (const auto& place : places_) {
    if (place.value) {
      // Results are ignored because a place that is already absent is fine.
      RegDeleteKeyValueW(HKEY_CURRENT_USER, place.key.c_str(), place.value->c_str());
    } else {
      RegDeleteTreeW(HKEY_CURRENT_USER, place.key.c_str());
    }
  }
}

// saved_ is declared last, so raw_value reads the filled members, not the moved-from parameters.
RestoredUserValue::RestoredUserValue(std::wstring key, std::wstring name)
    : key_(std::move(key)), name_(std::move(name)), saved_(raw_value(key_, name_)) {}

RestoredUserValue::~RestoredUserValue() {
  if (saved_) {
    // Not write_raw_value, whose exception would end the program if it left a destructor.
    RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), saved_->type,
                    saved_->bytes.data(), static_cast<DWORD>(saved_->bytes.size()));
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str());
  }
}

}  // namespace ardesia::testing
