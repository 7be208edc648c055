// Answers the popup menus and modal dialogs that a test's next steps open, as a user does:
// each answer, in turn, runs on the next one that opens. User-interface thread only.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::vector<std::function<void(QWidget*)>> answers)
      : m_answers(std::move(answers)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(20);
  }
  // Whether every answer has been given.
  bool Done() const { return m_next == m_answers.size(); }

 private:
  // An answer runs from an event of its own, so that a dialog it opens (from a menu item it
  // picks) is answered in turn while it waits.
  void Poll() {
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    if (shown == nullptr || shown == m_last || Done()) return;
    m_last = shown;
    QTimer::singleShot(0, shown, [answer = m_answers[m_next++], shown] { answer(shown); });
  }

  std::vector<std::function<void(QWidget*)>> m_answers;
  size_t m_next = 0;
  QWidget* m_last = nullptr;
  QTimer m_timer;
};
