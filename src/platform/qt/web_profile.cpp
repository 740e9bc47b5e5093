#include "platform/qt/web_profile.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "base/path_text.h"
#include "ports/paths.h"

namespace ardesia::qt {

QWebEngineProfile* make_web_profile(const ports::Paths& paths, QObject* owner) {
  auto* profile = new QWebEngineProfile(QStringLiteral("sito"), owner);
  // The embedded start page forwards to the site and probes it.
  profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  // Links of other schemes go through the navigation policy, never straight
  // from the engine to the desktop's handlers (a frame's links included).
  profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  // A video's or an element's full screen takes the window with it.
  profile->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  if (const auto dir = paths.app_data_dir()) {
    profile->setPersistentStoragePath(QString::fromStdString(utf8_from_path(*dir / "webengine")));
    profile->setCachePath(QString::fromStdString(utf8_from_path(*dir / "webengine-cache")));
  }
  return profile;
}

}  // namespace ardesia::qt
