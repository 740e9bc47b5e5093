#pragma once

#include <optional>
#include <string>

namespace ardesia {
class App;
}

namespace ardesia::aggiornamenti {

// The package family name, asked of the platform at first use and then fixed
// for the life of the process. Safe from any thread.
const std::optional<std::string>& package_identity(App& app);

// A process with a package identity is the Store edition; any other is the
// direct-download edition.
bool is_store_edition(App& app);

}  // namespace ardesia::aggiornamenti
