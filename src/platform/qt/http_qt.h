#pragma once

#include <memory>

#include "ports/http.h"

class QNetworkAccessManager;

namespace ardesia::qt {

// HTTPS GET through Qt Network on the UI thread. Certificate errors are never
// ignored; redirects are followed only to https.
class QtHttp final : public ports::Http {
 public:
  QtHttp();
  ~QtHttp() override;
  QtHttp(const QtHttp&) = delete;
  QtHttp& operator=(const QtHttp&) = delete;

  void get(const ports::HttpRequest& request, BodyDone done) override;
  void download(const ports::HttpRequest& request, const std::filesystem::path& parent,
                const std::string& file_name, FileDone done) override;

 private:
  std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace ardesia::qt
