// The options object as WebView2 reads it when it makes the environment:
// through its interfaces, with the memory rules COM gives the reader.
#include "platform/win32/environment_options_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/config.h"
#include "platform/win32/co_task_text_win32.h"

namespace ardesia::win32 {
namespace {

using Microsoft::WRL::ComPtr;

ComPtr<ICoreWebView2EnvironmentOptions> options_for(const std::string& site_origin) {
  const Config config;
  ComPtr<ICoreWebView2EnvironmentOptions> options;
  make_environment_options({config.browser_args, config.app_scheme, site_origin}).As(&options);
  return options;
}

TEST(EnvironmentOptions, CarryTheBrowserArgumentsUnchangedAndTheSdksRuntimeVersion) {
  const auto options = options_for("https://www.ardesia.it");
  ASSERT_TRUE(options);
  LPWSTR arguments = nullptr;
  ASSERT_EQ(options->get_AdditionalBrowserArguments(&arguments), S_OK);
  EXPECT_EQ(take_co_task_text(arguments),
            L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection,"
            L"AudioServiceOutOfProcess");
  LPWSTR version = nullptr;
  ASSERT_EQ(options->get_TargetCompatibleBrowserVersion(&version), S_OK);
  EXPECT_EQ(take_co_task_text(version), ARDESIA_WEBVIEW2_TARGET_VERSION);
  // Nothing else is asked of the engine.
  LPWSTR language = reinterpret_cast<LPWSTR>(1);
  ASSERT_EQ(options->get_Language(&language), S_OK);
  EXPECT_EQ(language, nullptr);
  BOOL single_sign_on = TRUE;
  ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&single_sign_on), S_OK);
  EXPECT_FALSE(single_sign_on);
}

TEST(EnvironmentOptions, RegisterTheAppSchemeAsSecureWithAHostAndTheSiteAllowed) {
  const auto options = options_for("https://www.ardesia.it");
  ComPtr<ICoreWebView2EnvironmentOptions4> schemes_options;
  ASSERT_EQ(options.As(&schemes_options), S_OK);
  UINT32 count = 0;
  ICoreWebView2CustomSchemeRegistration** registrations = nullptr;
  ASSERT_EQ(schemes_options->GetCustomSchemeRegistrations(&count, &registrations), S_OK);
  ASSERT_EQ(count, 1u);
  // The reader owns one reference to each and the array.
  const auto scheme = win32::adopt(registrations[0]);
  CoTaskMemFree(registrations);

  LPWSTR name = nullptr;
  ASSERT_EQ(scheme->get_SchemeName(&name), S_OK);
  EXPECT_EQ(take_co_task_text(name), L"ardesia-app");
  BOOL secure = FALSE;
  BOOL authority = FALSE;
  ASSERT_EQ(scheme->get_TreatAsSecure(&secure), S_OK);
  ASSERT_EQ(scheme->get_HasAuthorityComponent(&authority), S_OK);
  EXPECT_TRUE(secure);
  EXPECT_TRUE(authority);
  UINT32 origin_count = 0;
  LPWSTR* origins = nullptr;
  ASSERT_EQ(scheme->GetAllowedOrigins(&origin_count, &origins), S_OK);
  std::vector<std::wstring> allowed;
  for (UINT32 i = 0; i < origin_count; ++i) allowed.push_back(take_co_task_text(origins[i]));
  CoTaskMemFree(origins);
  EXPECT_EQ(allowed, std::vector<std::wstring>{L"https://www.ardesia.it"});
}

TEST(EnvironmentOptions, AnswerForTheirInterfacesOnlyAndRefuseNullOutputs) {
  const auto options = options_for("https://www.ardesia.it");
  ComPtr<IUnknown> unknown;
  ComPtr<ICoreWebView2EnvironmentOptions4> schemes_options;
  ComPtr<ICoreWebView2EnvironmentOptions2> not_ours;
  EXPECT_EQ(options.As(&unknown), S_OK);
  EXPECT_EQ(options.As(&schemes_options), S_OK);
  EXPECT_EQ(options.As(&not_ours), E_NOINTERFACE);
  EXPECT_EQ(not_ours, nullptr);
  EXPECT_EQ(options->get_AdditionalBrowserArguments(nullptr), E_POINTER);
  EXPECT_EQ(schemes_options->GetCustomSchemeRegistrations(nullptr, nullptr), E_POINTER);
}

}  // namespace
}  // namespace ardesia::win32
