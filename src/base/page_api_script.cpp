#include "base/page_api_script.h"

#include "base/json.h"

namespace ardesia {

std::string page_api_script(std::string_view shared_script, PageApiTransport transport,
                            std::string_view site_origin) {
  const Json shell = {
      {"transport", transport == PageApiTransport::WebView2 ? "webview2" : "qt"},
      {"siteOrigin", site_origin},
  };
  // The shared script is one function expression; this call runs it. The
  // origin is build configuration, JSON-quoted all the same.
  std::string script(shared_script);
  script += "\n(";
  script += shell.dump(-1, ' ', false, Json::error_handler_t::replace);
  script += ");\n";
  return script;
}

}  // namespace ardesia
