#pragma once

#include <optional>

#include "aggiornamenti/manifest.h"
#include "aggiornamenti/minisign.h"
#include "aggiornamenti/updater.h"

namespace ardesia::aggiornamenti {

// The manifest is not signed, so the release's signature carries the version:
// its trusted comment holds a tab-separated field "version:V" (minisign -t,
// see scripts/sign-release.sh). The signature of `manifest`'s download when it
// parses, is from the configured key and names exactly the manifest's
// version, newer than the running one; nothing otherwise. Checked before
// anything is downloaded or the member is told of an update.
std::optional<MinisignSignature> release_signature(const UpdateManifest& manifest,
                                                   const Updater& updater);

}  // namespace ardesia::aggiornamenti
