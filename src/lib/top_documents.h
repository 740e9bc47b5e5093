#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ardesia {

class App;
struct Caller;

// What the app knows of each window's top document, for the caller check. A
// load the app starts (a toast click, a link, the quick menu) replaces the
// document only when it commits; until then the old document still runs and
// can still call, so its calls are refused rather than judged by the
// destination. Every end of a load clears that: one that committed, failed,
// was stopped, was answered "stay" at the leave-page prompt, or was replaced
// by a later load (which has an end of its own).
class TopDocuments {
 public:
  // The app is about to load `url` in `label`. A load of the address the
  // window shows holds nothing back: the address cannot tell the old document
  // from the new one, and both are that same page.
  void load_started(const std::string& label, const std::string& url);
  // The shell: a top-level load of `label` has ended, committed or not, and
  // the window shows `committed_url`.
  void load_ended(const std::string& label, const std::string& committed_url);
  // Whether a call from `caller` (its committed URL) may be judged: false
  // while a load the app started is pending and the calling document is still
  // the one that was there before it.
  bool settled(const Caller& caller);

 private:
  struct Document {
    std::string committed_url;
    std::optional<std::string> pending_from;  // the document an app load is replacing
  };
  std::mutex mutex_;
  std::map<std::string, Document> documents_;
};

// Loads `url` in the window `label` and marks the load as pending.
bool load_in_window(App& app, const std::string& label, const std::string& url);

}  // namespace ardesia
