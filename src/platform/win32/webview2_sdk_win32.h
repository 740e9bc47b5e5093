#pragma once

// The WebView2 SDK's header as NuGet ships it, then the identifiers mingw-w64
// needs for __uuidof (generated from it at build time), in that order.
#include <windows.h>

#include "WebView2.h"
#include "webview2_uuids.h"
