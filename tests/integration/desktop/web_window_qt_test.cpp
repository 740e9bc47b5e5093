// The Qt shell's windows on the real engine (offscreen): a page whose engine
// process is killed comes back, a page that keeps losing it gets the retry
// page, and the "leave this page?" question is asked in Italian, staying
// ending the load that asked.
#include <gtest/gtest.h>
#include <signal.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <string>
#include <vector>

#include "fakes/fake_notifications.h"
#include "platform/qt/page_api.h"
#include "platform/qt/qt_windows.h"
#include "platform/qt/window_state_store.h"

namespace ardesia::qt {
namespace {

constexpr int kWaitMs = 30'000;

// Runs the event loop until `done`, at most kWaitMs.
bool wait_until(const std::function<bool()>& done) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > kWaitMs) return false;
    QTest::qWait(20);
  }
  return true;
}

QVariant run_script(QWebEnginePage& page, const QString& script) {
  QVariant result;
  bool answered = false;
  page.runJavaScript(script, [&](const QVariant& value) {
    result = value;
    answered = true;
  });
  return wait_until([&] { return answered; }) ? result : QVariant();
}

QString text_of(QWebEnginePage& page) {
  return run_script(page, QStringLiteral("document.body ? document.body.innerText.trim() : ''"))
      .toString();
}

// A real press and release of the element: the page sees the member's gesture.
// The engine drops input sent to a page that has not painted yet, as a
// member's click on a page still blank would go nowhere.
// `leaves`: the click takes the page away, so it cannot tell it saw it.
void click_element(WebWindow& window, const QString& selector, bool leaves = false) {
  ASSERT_TRUE(wait_until([&] {
    return run_script(*window.page(),
                      QStringLiteral("document.readyState === 'complete' && "
                                     "performance.getEntriesByType('paint').length > 0"))
        .toBool();
  }));
  run_script(*window.page(),
             QStringLiteral("window.__clicked = false; addEventListener('click', () => "
                            "{ window.__clicked = true; }, true)"));
  const QVariantList box =
      run_script(*window.page(), QStringLiteral("(() => { const r = document.querySelector('%1')"
                                                ".getBoundingClientRect(); return [r.x + r.width "
                                                "/ 2, r.y + r.height / 2]; })()")
                                     .arg(selector))
          .toList();
  ASSERT_EQ(box.size(), 2) << selector.toStdString();
  auto* view = window.findChild<QWebEngineView*>();
  ASSERT_NE(view, nullptr);
  QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
  QTest::mouseClick(
      target, Qt::LeftButton, {},
      QPoint(static_cast<int>(box[0].toDouble()), static_cast<int>(box[1].toDouble())));
  if (!leaves) {
    ASSERT_TRUE(wait_until([&] {
      return run_script(*window.page(), QStringLiteral("window.__clicked === true")).toBool();
    }));
  }
}

const char* const kPage = "data:text/html,<p id='x'>pagina uno</p>";

class QtWindowsOnTheEngine : public ::testing::Test {
 protected:
  QtWindowsOnTheEngine()
      : profile_(new QWebEngineProfile(qApp)),
        states_({}),
        windows_(profile_, "ardesia-app", "avvio", "https://www.ardesia.example", &states_,
                 &notifications_, "it.ardesia.test") {}
  ~QtWindowsOnTheEngine() override { profile_->deleteLater(); }

  WebWindow& open(const std::string& url) {
    ports::WindowSpec spec;
    spec.label = "main";
    spec.url = url;
    spec.local = false;
    spec.inner_size = {400, 300};
    spec.load_ended = [this](const std::string& committed) { load_ends_.push_back(committed); };
    EXPECT_TRUE(windows_.create(spec));
    WebWindow* window = windows_.window("main");
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(wait_until([&] { return !load_ends_.empty(); }));
    return *window;
  }

  // Kills the page's engine process and waits until the engine reports its
  // next load (the page again, or the retry page).
  void kill_renderer(WebWindow& window) {
    const qint64 pid = window.page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    const std::size_t ends = load_ends_.size();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(wait_until([&] {
      return load_ends_.size() > ends && window.page()->renderProcessPid() > 0 &&
             window.page()->renderProcessPid() != pid;
    }));
  }

  QWebEngineProfile* profile_;
  WindowStateStore states_;
  testing::FakeNotifications notifications_;
  QtWindows windows_;
  std::vector<std::string> load_ends_;
};

TEST_F(QtWindowsOnTheEngine, AKilledRendererIsLoadedAgainWithANotice) {
  WebWindow& window = open(kPage);
  kill_renderer(window);
  EXPECT_TRUE(wait_until([&] { return text_of(*window.page()) == "pagina uno"; }));
  const auto notices = notifications_.attempts();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Pagina ricaricata");
}

TEST_F(QtWindowsOnTheEngine, LossesInARowGetTheRetryPageWhoseButtonBringsThePageBack) {
  WebWindow& window = open(kPage);
  kill_renderer(window);
  kill_renderer(window);
  kill_renderer(window);
  ASSERT_TRUE(wait_until([&] { return text_of(*window.page()).contains("Riprova"); }))
      << text_of(*window.page()).toStdString() << " at "
      << window.page()->url().toString().left(80).toStdString();
  EXPECT_EQ(notifications_.attempts().size(), 2u) << "only the reloads are told";
  click_element(window, QStringLiteral("#riprova"), /*leaves=*/true);
  EXPECT_TRUE(wait_until([&] { return text_of(*window.page()) == "pagina uno"; }))
      << text_of(*window.page()).toStdString() << " at "
      << window.page()->url().toString().left(80).toStdString();
  // The count started again: the next loss reloads.
  kill_renderer(window);
  EXPECT_TRUE(wait_until([&] { return text_of(*window.page()) == "pagina uno"; }));
  EXPECT_EQ(notifications_.attempts().size(), 3u);
}

// The channel's drag method judges its caller as the commands do: by the
// window's admission of the page it shows now.
TEST(PageApiOnTheEngine, ADragPressMovesTheWindowOnlyForAnAdmittedPage) {
  QWebEnginePage page;
  bool loaded = false;
  QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
  page.load(QUrl(QString::fromLatin1(kPage)));
  ASSERT_TRUE(wait_until([&] { return loaded; }));
  for (const bool admit : {false, true}) {
    std::vector<std::string> judged;
    int moves = 0;
    PageApi api(
        "lettore", &page,
        {.commands = {},
         .admitted =
             [&](const std::string& label, const std::string& url) {
               judged.push_back(label + " " + url);
               return admit;
             }},
        [&] { ++moves; }, nullptr);
    api.startDrag();
    EXPECT_EQ(judged, std::vector<std::string>{"lettore " + committed_url(page)});
    EXPECT_EQ(moves, admit ? 1 : 0);
  }
}

// Answers the next modal question with the button labelled `answer`, and
// keeps what it asked.
struct Answerer {
  QString answer;
  QString asked;
  QStringList buttons;
  void arm() {
    QTimer::singleShot(20, qApp, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        arm();
        return;
      }
      asked = box->text() + " " + box->informativeText();
      for (auto* button : box->buttons()) buttons << button->text();
      for (auto* button : box->buttons()) {
        if (button->text() == answer) {
          button->click();
          return;
        }
      }
      box->reject();  // not the question expected: the test goes on, and fails
    });
  }
};

TEST_F(QtWindowsOnTheEngine, TheLeavePageQuestionIsItalianAndStayingEndsTheLoad) {
  WebWindow& window = open(
      "data:text/html,<body style='height:300px'><p id='x'>modulo</p><script>"
      "addEventListener('beforeunload', (e) => { e.preventDefault(); e.returnValue = ''; });"
      "</script></body>");
  // The engine asks only on a page the member has used.
  click_element(window, QStringLiteral("#x"));
  const std::size_t ends = load_ends_.size();
  Answerer stay{QStringLiteral("Resta"), {}, {}};
  stay.arm();
  ASSERT_TRUE(windows_.navigate("main", "data:text/html,<p>altra</p>"));
  ASSERT_TRUE(wait_until([&] { return load_ends_.size() > ends; }));
  EXPECT_EQ(stay.asked, QStringLiteral("Vuoi lasciare questa pagina? Le modifiche che hai fatto "
                                       "potrebbero non essere salvate."));
  EXPECT_EQ(stay.buttons,
            QStringList({QStringLiteral("Lascia la pagina"), QStringLiteral("Resta")}));
  EXPECT_EQ(load_ends_.back(), load_ends_.front()) << "the page that stays";
  EXPECT_EQ(text_of(*window.page()), "modulo");

  Answerer leave{QStringLiteral("Lascia la pagina"), {}, {}};
  leave.arm();
  ASSERT_TRUE(windows_.navigate("main", "data:text/html,<p>altra</p>"));
  EXPECT_TRUE(wait_until([&] { return text_of(*window.page()) == "altra"; }));
}

}  // namespace
}  // namespace ardesia::qt

int main(int argc, char** argv) {
  // Listing the tests makes the application too: it needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
