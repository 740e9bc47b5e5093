#include "platform/qt/leave_prompt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ardesia::qt {

bool is_leave_page_question(const QString& message) {
  // The engine's text, read through the translators as the engine reads it.
  return message == QCoreApplication::translate(
                        "QWebEnginePage",
                        "Are you sure you want to leave this page? Changes that you made may "
                        "not be saved.");
}

std::unique_ptr<QMessageBox> leave_page_box(QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(QMessageBox::Question);
  box->setWindowTitle(QStringLiteral("Ardesia"));
  box->setText(QStringLiteral("Vuoi lasciare questa pagina?"));
  box->setInformativeText(
      QStringLiteral("Le modifiche che hai fatto potrebbero non essere salvate."));
  box->addButton(QStringLiteral("Lascia la pagina"), QMessageBox::AcceptRole);
  box->setDefaultButton(box->addButton(QStringLiteral("Resta"), QMessageBox::RejectRole));
  return box;
}

bool ask_leave_page(QWidget* parent) {
  const auto box = leave_page_box(parent);
  box->exec();
  return box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

}  // namespace ardesia::qt
