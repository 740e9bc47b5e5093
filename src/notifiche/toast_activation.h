#pragma once

#include <string>

#include "notifiche/toast_content.h"

namespace ardesia {
class App;
}

namespace ardesia::notifiche {

// A click on a toast: "dopo" snoozes it, "letta:<id>" marks <id> read in the
// main window's page, anything else (a body click, "apri") opens the launch
// path. Safe from any thread: window work is posted to the UI thread.
void on_toast_activated(App& app, const std::string& launch_path, const ToastData& data,
                        const std::string& arguments);

// Shows the toast again in an hour (later while the desktop is busy, at most
// an hour later still), with a fresh sound decision and no group gate.
void snooze(App& app, ToastData data);

}  // namespace ardesia::notifiche
