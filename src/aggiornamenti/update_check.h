#pragma once

namespace ardesia {
class App;
}

namespace ardesia::aggiornamenti {

// One update check: fetch the manifest and, when it names a newer version,
// download it, verify its signature with the configured key, install it and
// restart. Returns at once; the work goes on on the UI thread through the
// http and installer ports. The member hears of failures and of "no update"
// only when the check is `manual`. Does nothing in the Store edition or
// without a working updater configuration.
void update_check(App& app, bool manual);

}  // namespace ardesia::aggiornamenti
