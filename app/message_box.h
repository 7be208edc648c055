// The one seam through which the window shows every message box, so that tests can read
// each message and answer it in advance. User-interface thread only.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

struct MessageRequest {
  QWidget* parent;
  QString caption;
  QString text;
  QMessageBox::Icon icon;
};

// Shows a message with an OK button and waits for it. The caption defaults to the
// program's name. While one message is shown, another is not shown at all: a box never
// opens on top of a box.
void ShowMessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                    const QString& caption = QString());

// Replaces the message box by `handler` (for tests); an empty handler restores it.
void SetMessageBoxHandler(std::function<void(const MessageRequest&)> handler);

// Asks a question with Yes and No, No the default (Enter and Escape answer No): true for Yes.
// Like a message, it never opens on top of another box, and then answers No.
[[nodiscard]] bool AskYesNo(QWidget* parent, const QString& text, const QString& caption);

// Replaces the question by `handler` (for tests), which answers it; an empty handler
// restores it.
void SetQuestionHandler(std::function<bool(const MessageRequest&)> handler);
