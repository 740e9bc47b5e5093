#pragma once

#include "engine.h"

namespace ardesia::stand_in {

// What the program gave CreateCoreWebView2EnvironmentWithOptions, read as the
// runtime reads it: the options object's arguments and language, and its
// custom schemes when it has ICoreWebView2EnvironmentOptions4. What the
// object does not answer is left empty.
BrowserOptions read_browser_options(PCWSTR browser_folder, PCWSTR user_data_folder,
                                    ICoreWebView2EnvironmentOptions* options);

}  // namespace ardesia::stand_in
