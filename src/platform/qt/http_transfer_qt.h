#pragma once

#include <QByteArray>
#include <functional>

#include "ports/http.h"

class QNetworkAccessManager;

namespace ardesia::qt {

// One GET: every chunk of the body goes to `write` (false stops the transfer),
// then `done` runs once with whether the whole transfer succeeded: https all
// the way, status 200..299, no more than max_bytes, no stall, in time.
// `done` always runs later on the UI thread, never inside this call.
void run_transfer(QNetworkAccessManager& manager, const ports::HttpRequest& request,
                  std::function<bool(const QByteArray& chunk)> write,
                  std::function<void(bool ok)> done);

}  // namespace ardesia::qt
