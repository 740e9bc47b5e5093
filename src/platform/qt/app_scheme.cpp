#include "platform/qt/app_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "base/embedded_pages.h"

namespace ardesia::qt {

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
  // Only plain file names of the embedded folder, of a type it serves.
  const std::string name = url.path().mid(1).toStdString();
  const auto type = embedded_page_type(name);
  if (!is_embedded_page_name(name) || !type) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  QFile file(QStringLiteral(":/avvio/") + QString::fromStdString(name));
  if (!file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(file.readAll());
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArray(type->data(), static_cast<qsizetype>(type->size())), buffer);
}

}  // namespace ardesia::qt
