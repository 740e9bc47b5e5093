#pragma once

class QObject;
class QWebEngineProfile;

namespace ardesia::ports {
class Paths;
}

namespace ardesia::qt {

// The one web profile every window's page runs in, owned by `owner`. Named,
// with its storage under the app data folder, so the member stays signed in
// across runs.
QWebEngineProfile* make_web_profile(const ports::Paths& paths, QObject* owner);

}  // namespace ardesia::qt
