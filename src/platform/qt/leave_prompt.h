#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace ardesia::qt {

// Whether a confirm question the engine hands the page is its own "leave this
// page?" question (a page's "beforeunload" asked for it), which it words in
// English.
bool is_leave_page_question(const QString& message);

// The question in Italian, with the two answers; "Resta" is the default, as
// Enter on the engine's own question keeps the page.
std::unique_ptr<QMessageBox> leave_page_box(QWidget* parent);

// Asks the member; true when they leave.
bool ask_leave_page(QWidget* parent);

}  // namespace ardesia::qt
