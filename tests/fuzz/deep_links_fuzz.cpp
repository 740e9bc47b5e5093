// "ardesia://" links and deep-link events as another program could send them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_app.h"
#include "lib/deep_links.h"
#include "ports/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& f = ardesia::fuzz::fuzz_app();
  if (!f.shell.windows.exists("main")) {
    ardesia::ports::WindowSpec main_window;
    main_window.label = "main";
    f.shell.windows.create(main_window);
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Only this input's navigations are checked: a list kept across the run
  // would be copied whole for every input.
  f.shell.webviews.clear();
  ardesia::open_deep_link(*f.app, text);
  ardesia::on_deep_link_event(*f.app, text);
  ardesia::restart_arguments({text, "--nascosta"});
  f.shell.ui.run_all();
  // A link only ever opens a page of the site.
  for (const auto& [label, url] : f.shell.webviews.navigations()) {
    if (!url.starts_with(f.app->config.site_origin + "/")) __builtin_trap();
  }
  return 0;
}
