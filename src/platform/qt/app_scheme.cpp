#include "platform/qt/app_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace ardesia::qt {
namespace {

QByteArray mime_type_for(const QString& path) {
  if (path.endsWith(".html")) return "text/html";
  if (path.endsWith(".js")) return "text/javascript";
  if (path.endsWith(".css")) return "text/css";
  if (path.endsWith(".png")) return "image/png";
  if (path.endsWith(".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

}  // namespace

AppSchemeHandler::AppSchemeHandler(QByteArray scheme, QString host, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), scheme_(std::move(scheme)), host_(std::move(host)) {}

void AppSchemeHandler::register_scheme(const QByteArray& scheme) {
  QWebEngineUrlScheme definition(scheme);
  definition.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  definition.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                      QWebEngineUrlScheme::LocalAccessAllowed |
                      QWebEngineUrlScheme::ContentSecurityPolicyIgnored |
                      QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(definition);
}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (url.host() != host_ || job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // Only plain file names of the embedded folder; no traversal is possible
  // inside the resource system, but keep the rule obvious.
  const QString name = url.path().mid(1);
  if (name.isEmpty() || name.contains('/') || name.contains("..")) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  QFile file(":/avvio/" + name);
  if (!file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(file.readAll());
  buffer->open(QIODevice::ReadOnly);
  job->reply(mime_type_for(name), buffer);
}

}  // namespace ardesia::qt
