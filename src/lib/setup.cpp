#include "lib/setup.h"

#include <algorithm>

#include "lib/app.h"
#include "lib/fatal_failure.h"
#include "lib/last_page.h"
#include "lib/main_window.h"

namespace ardesia {

bool hidden_start(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(), "--nascosta") != arguments.end();
}

std::string run_setup(App& app, const std::vector<std::string>& arguments) {
  install_fatal_failure_record(app.ports.paths, app.config.version);
  const std::string last_page = read_last_page(app.ports.paths);
  if (!app.ports.windows.create(main_window_spec(app, last_page, hidden_start(arguments)))) {
    return "finestra principale";
  }
  return {};
}

}  // namespace ardesia
