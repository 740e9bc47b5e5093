#pragma once

// The WebView2 SDK as the shell includes it, and the generated E_NOTIMPL
// bases of the interfaces the stand-in implements.
#include "platform/win32/webview2_sdk_win32.h"
#include "webview2_unimplemented.h"

#include <wrl/client.h>

namespace ardesia::stand_in {

using Microsoft::WRL::ComPtr;

// What a closed controller or webview answers, as the runtime does.
inline constexpr HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

}  // namespace ardesia::stand_in
