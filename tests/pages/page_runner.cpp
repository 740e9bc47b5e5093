// Runs one page-test file in the real web engine. Every scenario of the file
// gets a fresh page with the harness, the test file and, when the scenario
// asks, the bridge script injected at document creation; the harness then
// runs the scenario's cases and the runner prints one line per case. A
// scenario on the Windows transport also gets the stand-in chrome.webview and
// the shell's page API, composed as the Win32 shell composes it, and those and
// the bridge run in frames too, as WebView2 runs document scripts.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "base/page_api_script.h"
#include "embedded_pages.h"
#include "test_page.h"

namespace pagetest {
namespace {

constexpr int kLoadTimeoutMs = 20000;
constexpr int kScenarioTimeoutMs = 60000;
constexpr char kSiteOrigin[] = "https://localhost:8443";  // as the harness has it

struct Sources {
  QString harness;
  QString test;
  QString bridge;
  QString webview;      // the stand-in chrome.webview
  QString webview_api;  // the page API on its Windows transport
};

struct Scenario {
  QString name;
  QUrl url;
  QString html;  // when set, the page is this text under `url`
  int bridge_copies = 0;
  bool over_webview = false;  // the page API on its Windows transport
  QSize size;
  QStringList cases;
};

QString read_text(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    std::exit(2);
  }
  return QString::fromUtf8(file.readAll());
}

QString js_string(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Runs the event loop until `done` holds or the time is up.
bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  if (done()) return true;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || clock.elapsed() > timeout_ms) loop.quit();
  });
  poll.start(10);
  loop.exec();
  return done();
}

QWebEngineScript document_start_script(const QString& name, const QString& source,
                                       bool sub_frames = false) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(sub_frames);
  return script;
}

std::vector<Scenario> list_scenarios(QWebEngineProfile* profile, const Sources& sources) {
  QWebEnginePage page(profile);
  bool loaded = false;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
  page.setHtml("<!doctype html><title>list</title>", QUrl("about:blank"));
  wait_until([&] { return loaded; }, kLoadTimeoutMs);

  QString listing;
  bool answered = false;
  page.runJavaScript(
      sources.harness + "\n;\n" + sources.test + "\n;window.__pageHarness.describe()",
      [&](const QVariant& value) {
        listing = value.toString();
        answered = true;
      });
  wait_until([&] { return answered; }, kLoadTimeoutMs);

  std::vector<Scenario> scenarios;
  for (const QJsonValue& item : QJsonDocument::fromJson(listing.toUtf8()).array()) {
    const QJsonObject entry = item.toObject();
    Scenario scenario{entry["name"].toString(),
                      QUrl(entry["url"].toString()),
                      entry["html"].toString(),
                      entry["bridge"].toInt(),
                      entry["pageApi"].toString() == "webview2",
                      QSize(entry["width"].toInt(), entry["height"].toInt()),
                      {}};
    for (const QJsonValue& name : entry["cases"].toArray()) scenario.cases << name.toString();
    scenarios.push_back(scenario);
  }
  return scenarios;
}

void send_native_input(QWebEngineView& view, const QJsonObject& request) {
  static const std::map<QString, Qt::Key> kKeys = {
      {"F11", Qt::Key_F11}, {"Escape", Qt::Key_Escape}, {"Enter", Qt::Key_Return}};
  QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
  const QString type = request["type"].toString();
  if (type == "click") {
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint(request["x"].toInt(), request["y"].toInt()));
  } else if (type == "key") {
    const auto key = kKeys.find(request["key"].toString());
    if (key != kKeys.end()) QTest::keyClick(target, key->second);
  }
}

std::vector<CaseResult> run_scenario(QWebEngineProfile* profile, const Sources& sources,
                                     const Scenario& scenario, bool verbose) {
  QWebEngineView view;
  auto* page = new TestPage(profile, verbose, &view);
  view.setPage(page);
  view.settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  view.resize(scenario.size);
  view.show();

  QWebEngineScriptCollection& scripts = page->scripts();
  scripts.insert(document_start_script(
      "scenario", "window.__pageScenario = " + js_string(scenario.name) + ";"));
  scripts.insert(document_start_script("harness", sources.harness));
  scripts.insert(document_start_script("test", sources.test));
  const bool sub_frames = scenario.over_webview;
  if (scenario.over_webview) {
    scripts.insert(document_start_script("webview", sources.webview, sub_frames));
    scripts.insert(document_start_script("page-api", sources.webview_api, sub_frames));
  }
  for (int copy = 0; copy < scenario.bridge_copies; ++copy) {
    scripts.insert(
        document_start_script("bridge-" + QString::number(copy), sources.bridge, sub_frames));
  }

  QObject::connect(page, &TestPage::nativeInputRequested, [&](const QJsonObject& request) {
    send_native_input(view, request);
    page->runJavaScript("window.__pageHarness.nativeDone(" +
                        QString::number(request["id"].toInt()) + ")");
  });
  bool loaded = false;
  QObject::connect(page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
  if (scenario.html.isEmpty()) {
    page->load(scenario.url);
  } else {
    page->setHtml(scenario.html, scenario.url);
  }

  QString unfinished = "the page did not load";
  if (wait_until([&] { return loaded; }, kLoadTimeoutMs)) {
    page->runJavaScript("window.__pageHarness.run()");
    unfinished = "the scenario did not finish in time";
    wait_until([&] { return page->done(); }, kScenarioTimeoutMs);
  }

  std::vector<CaseResult> results = page->results();
  for (qsizetype i = static_cast<qsizetype>(results.size()); i < scenario.cases.size(); ++i) {
    results.push_back({scenario.cases[i], false, unfinished});
  }
  return results;
}

}  // namespace
}  // namespace pagetest

int main(int argc, char* argv[]) {
  pagetest::register_app_scheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);

  QCommandLineParser parser;
  parser.addOption({"pages", "Folder of the embedded pages.", "dir"});
  parser.addOption({"harness", "The harness script.", "file"});
  parser.addOption({"webview", "The stand-in chrome.webview.", "file"});
  parser.addOption({"verbose", "Print every console message of the pages."});
  parser.addPositionalArgument("test", "The page-test file.");
  parser.process(app);
  if (parser.positionalArguments().size() != 1 || !parser.isSet("pages") ||
      !parser.isSet("harness") || !parser.isSet("webview")) {
    std::fprintf(stderr,
                 "usage: page_runner --pages DIR --harness FILE --webview FILE TEST.js\n");
    return 2;
  }
  const QDir pages(parser.value("pages"));
  const std::string page_api = pagetest::read_text(pages.filePath("page_api.js")).toStdString();
  const pagetest::Sources sources{
      pagetest::read_text(parser.value("harness")),
      pagetest::read_text(parser.positionalArguments().first()),
      pagetest::read_text(pages.filePath("bridge.js")),
      pagetest::read_text(parser.value("webview")),
      QString::fromStdString(ardesia::page_api_script(
          page_api, ardesia::PageApiTransport::WebView2, pagetest::kSiteOrigin))};

  pagetest::OfflineInterceptor interceptor;
  pagetest::PagesFolderHandler handler(pages, nullptr);
  QWebEngineProfile profile;  // off the record: nothing is kept between runs
  profile.installUrlSchemeHandler(pagetest::kAppScheme, &handler);
  profile.setUrlRequestInterceptor(&interceptor);

  const auto scenarios = pagetest::list_scenarios(&profile, sources);
  int passed = 0;
  int failed = 0;
  if (scenarios.empty()) {
    std::printf("FAIL the test file lists no scenario (or does not load)\n");
    ++failed;
  }
  for (const auto& scenario : scenarios) {
    for (const auto& result :
         pagetest::run_scenario(&profile, sources, scenario, parser.isSet("verbose"))) {
      if (result.ok) {
        ++passed;
        std::printf("PASS %s: %s\n", qPrintable(scenario.name), qPrintable(result.name));
      } else {
        ++failed;
        std::printf("FAIL %s: %s — %s\n", qPrintable(scenario.name), qPrintable(result.name),
                    qPrintable(result.message));
      }
    }
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
