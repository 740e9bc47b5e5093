#pragma once

#include <memory>

#include "shell/http.h"

class QNetworkAccessManager;

namespace ardesia::qt {

// HTTPS GET through Qt Network on the UI thread. Certificate errors are never
// ignored; redirects are followed only to https.
class QtHttp final : public shell::Http {
 public:
  QtHttp();
  ~QtHttp() override;
  QtHttp(const QtHttp&) = delete;
  QtHttp& operator=(const QtHttp&) = delete;

  void get(const shell::HttpRequest& request, BodyDone done) override;
  void download(const shell::HttpRequest& request, const std::filesystem::path& parent,
                const std::string& file_name, FileDone done) override;

 private:
  std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace ardesia::qt
