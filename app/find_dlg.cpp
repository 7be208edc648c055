/*
 * Builds the Find dialog: a label and its buddy edit in one row above Find and Cancel, with texts
 * chosen by code page and the previous search text selected.
 */
#include "app/find_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/texts.h"

namespace {

// The longest text worth typing: a MAC address with separators, or an IP address.
constexpr int FIND_TEXT_MAX = 17;

}  // namespace

CFindDlg::CFindDlg(QWidget* parent, int codePage, const QString& last) : QDialog(parent) {
  setObjectName(QStringLiteral("find_dialog"));
  setWindowTitle(TextFor(TEXT_FIND_CAPTION, codePage));
  auto* label = new QLabel(TextFor(TEXT_FIND_LABEL, codePage), this);
  m_editText = new QLineEdit(last, this);
  m_editText->setObjectName(QStringLiteral("find_text"));
  m_editText->setMaxLength(FIND_TEXT_MAX);
  m_editText->setAccessibleName(TextFor(TEXT_FIND_NAME, codePage));
  label->setBuddy(m_editText);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* find =
      buttons->addButton(TextFor(TEXT_FIND_OK, codePage), QDialogButtonBox::AcceptRole);
  find->setObjectName(QStringLiteral("find_ok"));
  // Made the default button so that Enter in the edit accepts the dialog.
  find->setDefault(true);
  QPushButton* cancel =
      buttons->addButton(TextFor(TEXT_FIND_CANCEL, codePage), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("find_cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(m_editText, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // One and a half times the width of a full MAC text: a text 120 pixels wide gives a 180-pixel
  // minimum.
  m_editText->setMinimumWidth(
      m_editText->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:00:00:00")) * 3 / 2);
  // The earlier text is selected, so the first keystroke replaces it.
  m_editText->selectAll();
  m_editText->setFocus();
}
