#pragma once

namespace ardesia {
class App;
}

namespace ardesia::aggiornamenti {

// One update check: fetch the manifest and, when it names a newer version,
// download it, verify its signature with the configured key, install it and
// restart. Returns at once; the work goes on on the UI thread through the
// http and installer ports, and the download is verified on a worker thread.
// The member hears of failures and of "no update" only when the check is
// `manual`; a manual check while an update installs says so. Does nothing in
// the Store edition or without a working updater configuration.
void update_check(App& app, bool manual);

// At start, direct-download edition: when the last install from a manifest
// left an older version running, the member is told once; from then on the
// checks hold back that release (its URL and signature) but install a later one.
void tell_if_update_did_not_take(App& app);

}  // namespace ardesia::aggiornamenti
