// CFindDlg: the modal dialog of Find in the result list, which asks for part of a printer's
// MAC or IP address. It only asks; the window looks for the row. User-interface thread only.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>

class CFindDlg : public QDialog {
  Q_OBJECT

 public:
  // Its texts in Korean when `codePage` is 949, else in English; the field starts with
  // `last`, the text asked for before, selected.
  CFindDlg(QWidget* parent, int codePage, const QString& last);

  // The text typed, without the spaces around it.
  QString Text() const { return m_editText->text().trimmed(); }

 private:
  QLineEdit* m_editText;
};
