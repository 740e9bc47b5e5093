#pragma once

namespace ardesia {
class App;
}

namespace ardesia::aggiornamenti {

// Opens the app's Microsoft Store page through the URL opener.
void open_store_page(App& app);

}  // namespace ardesia::aggiornamenti
