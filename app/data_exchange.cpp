/*
 * Shared data-exchange steps: a load that leaves an unchanged edit untouched, and a failed
 * validation that warns and then refocuses the edit.
 */
#include "app/data_exchange.h"

#include "app/message_box.h"

void SetTextIfChanged(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

void FailValidation(QLineEdit* edit, const QString& message) {
  ShowMessageBox(edit->window(), message, QMessageBox::Warning);
  edit->setFocus();
  edit->selectAll();
}
