#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "lib/worker_threads.h"

namespace ardesia::aggiornamenti {

// The updates module's share of the running app.
struct UpdateState {
  // The Store has a newer version waiting. Written only by the Store check;
  // stays false in the direct-download edition.
  std::atomic<bool> store_update{false};
  // A check is downloading or installing an update; another one that finds
  // an update meanwhile leaves it alone.
  std::atomic<bool> installing{false};
  // Downloads (URL, signature) that did not verify: they are not fetched
  // again while this process runs. UI thread only.
  std::set<std::pair<std::string, std::string>> refused_downloads;
  // Where downloads are verified, off the UI thread.
  WorkerThreads verifiers;
  // Package identity, read once per process (see edition.h).
  std::once_flag identity_once;
  std::optional<std::string> identity;
};

}  // namespace ardesia::aggiornamenti
