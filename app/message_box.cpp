/*
 * Routes every message box and yes/no question through a replaceable handler, and falls back to a
 * modal QMessageBox when none is set. The handlers live in function-local statics. One flag,
 * shared by both kinds of box, keeps a second box from opening while the first waits in its own
 * event loop: a blocked message is dropped, and a blocked question answers No.
 */
#include "app/message_box.h"

#include <QCoreApplication>

namespace {

// A function-local static is built on first use, so a handler can be set before any box is shown,
// whatever the order of static initialisation.
std::function<void(const MessageRequest&)>& Handler() {
  static std::function<void(const MessageRequest&)> handler;
  return handler;
}

std::function<bool(const MessageRequest&)>& QuestionHandler() {
  static std::function<bool(const MessageRequest&)> handler;
  return handler;
}

// Whether a box (a message or a question) is open: a box's own event loop delivers whatever
// comes meanwhile, and nothing it handles may stack a second box on the first.
bool g_bBoxShown = false;

}  // namespace

void ShowMessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                    const QString& caption) {
  // The flag is set before the box runs and cleared only after it returns. A message raised by an
  // event handled inside that box's loop therefore returns here unshown.
  if (g_bBoxShown) return;
  g_bBoxShown = true;
  const MessageRequest request{
      parent, caption.isEmpty() ? QCoreApplication::applicationName() : caption, text, icon};
  if (Handler()) {
    Handler()(request);
  } else {
    QMessageBox box(request.icon, request.caption, request.text, QMessageBox::Ok, request.parent);
    box.exec();
  }
  g_bBoxShown = false;
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) {
  if (g_bBoxShown) return false;
  g_bBoxShown = true;
  // Unlike ShowMessageBox, an empty caption is passed on as it is, not replaced by the application
  // name.
  const MessageRequest request{parent, caption, text, QMessageBox::Question};
  bool yes = false;
  if (QuestionHandler()) {
    yes = QuestionHandler()(request);
  } else {
    QMessageBox box(request.icon, request.caption, request.text, QMessageBox::Yes | QMessageBox::No,
                    request.parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    yes = box.exec() == QMessageBox::Yes;
  }
  g_bBoxShown = false;
  return yes;
}

void SetQuestionHandler(std::function<bool(const MessageRequest&)> handler) {
  QuestionHandler() = std::move(handler);
}

void SetMessageBoxHandler(std::function<void(const MessageRequest&)> handler) {
  Handler() = std::move(handler);
}
