/*
 * Builds the address field from four frameless line edits separated by "." labels, and sends their
 * keys and context menus through this frame's event filter. The filter finds which part an event
 * belongs to, then moves the focus between parts with MoveTo, fills all four parts from a pasted
 * dotted address with PasteAddress, or leaves the event to the edit. GetAddress and SetAddress
 * pack and unpack the parts as the bytes of one 32-bit value, part 0 in the highest byte.
 */
#include "controls/ip_address_field.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

CIpAddressField::CIpAddressField(QWidget* parent) : QFrame(parent) {
  // One sunken edit-like field; the parts inside have no frames of their own.
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 0, 1, 0);
  layout->setSpacing(0);
  for (int part = 0; part < 4; ++part) {
    if (part > 0) layout->addWidget(new QLabel(QStringLiteral("."), this));
    m_parts[part] = new QLineEdit(this);
    m_parts[part]->setObjectName(QStringLiteral("part%1").arg(part));
    // The validator admits only digits; the textEdited handler below caps any number above 255
    // that reaches the part.
    m_parts[part]->setValidator(new QIntValidator(0, 255, m_parts[part]));
    m_parts[part]->setMaxLength(3);
    m_parts[part]->setAlignment(Qt::AlignCenter);
    m_parts[part]->setFrame(false);
    // textEdited fires only for the user's own edits, not for setText, so SetAddress and
    // PasteAddress never trigger the cap or the move to the next part.
    connect(m_parts[part], &QLineEdit::textEdited, this, [this, part](const QString& text) {
      QLineEdit* edit = m_parts[part];
      // setText puts the cursor at the end, so a part capped from "300" to "255" still passes the
      // three-digit test below and moves on.
      if (text.toInt() > 255) edit->setText(QStringLiteral("255"));
      // A part holds three digits at most: the third one typed moves on.
      if (part < 3 && edit->text().size() == 3 && edit->cursorPosition() == 3) {
        // Selecting the next part's text lets the next digit typed replace what it held.
        MoveTo(part + 1, Cursor::kSelectAll);
      }
    });
    // With the filter on each part, eventFilter sees their keys before the edit does; returning
    // true there swallows the key.
    m_parts[part]->installEventFilter(this);
    layout->addWidget(m_parts[part], 1);
  }
  // Focus given to the field, by Tab or setFocus, lands in the first part.
  setFocusProxy(m_parts[0]);
}

bool CIpAddressField::IsBlank() const {
  for (const QLineEdit* part : m_parts) {
    if (!part->text().isEmpty()) return false;
  }
  return true;
}

// An empty part reads as 0 and is not counted. For example, parts "192", "", "1", "5" give
// 0xC0000105 and return 3.
int CIpAddressField::GetAddress(uint32_t* address) const {
  uint32_t value = 0;
  int filled = 0;
  for (const QLineEdit* part : m_parts) {
    const QString text = part->text();
    if (!text.isEmpty()) ++filled;
    value = (value << 8) | (text.toUInt() & 0xFF);
  }
  *address = value;
  return filled;
}

// Part 0 takes bits 24..31 and part 3 bits 0..7, so 0xC0A80001 shows as 192, 168, 0, 1.
void CIpAddressField::SetAddress(uint32_t address) {
  for (int part = 0; part < 4; ++part) {
    m_parts[part]->setText(QString::number((address >> (24 - 8 * part)) & 0xFF));
  }
}

void CIpAddressField::ClearAddress() {
  for (QLineEdit* part : m_parts) part->clear();
}

void CIpAddressField::SetFieldFocus(int part) { MoveTo(part, Cursor::kSelectAll); }

// Maps the object the filter watches back to its part; -1 means the event belongs to something
// else.
int CIpAddressField::PartIndex(const QObject* edit) const {
  for (int part = 0; part < 4; ++part) {
    if (m_parts[part] == edit) return part;
  }
  return -1;
}

void CIpAddressField::MoveTo(int part, Cursor cursor) {
  QLineEdit* edit = m_parts[part];
  edit->setFocus();
  if (cursor == Cursor::kSelectAll) {
    edit->selectAll();
  } else {
    edit->setCursorPosition(cursor == Cursor::kStart ? 0 : int(edit->text().size()));
  }
}

bool CIpAddressField::PasteAddress(const QString& text) {
  // Each octet is one to three digits. An octet above 255, such as "999", is written as 255 rather
  // than refusing the paste. The pattern is static, so it is compiled only once.
  static const QRegularExpression dotted(
      QStringLiteral("^\\s*(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\s*$"));
  const QRegularExpressionMatch match = dotted.match(text);
  if (!match.hasMatch()) return false;
  for (int part = 0; part < 4; ++part) {
    const int octet = match.captured(part + 1).toInt();
    m_parts[part]->setText(QString::number(octet > 255 ? 255 : octet));
  }
  // After a paste the cursor rests at the end of the last part.
  MoveTo(3, Cursor::kEnd);
  return true;
}

bool CIpAddressField::eventFilter(QObject* watched, QEvent* event) {
  const int part = PartIndex(watched);
  if (part < 0) return QFrame::eventFilter(watched, event);
  QLineEdit* edit = m_parts[part];
  if (event->type() == QEvent::ContextMenu) {
    // The edit's own menu, whose Paste takes a dotted address too.
    QMenu* menu = edit->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
      if (action->objectName() != QStringLiteral("edit-paste")) continue;
      // Cutting Paste's existing connections stops the edit from also pasting the raw clipboard
      // text. The new slot tries a dotted address first and falls back to the edit's own paste.
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, edit, [this, edit] {
        if (!PasteAddress(QApplication::clipboard()->text())) edit->paste();
      });
    }
    // The menu deletes itself when it closes. Returning true keeps the edit from opening its own
    // menu as well.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::Paste)) {
    return PasteAddress(QApplication::clipboard()->text());  // else the edit pastes digits
  }
  // These count only with no selection, so with text selected the keys below act within the part.
  const bool atStart = edit->cursorPosition() == 0 && !edit->hasSelectedText();
  const bool atEnd = edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText();
  switch (key->key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
      // The separator is never typed into a part; it moves on once the part holds a number.
      if (part < 3 && !edit->text().isEmpty()) MoveTo(part + 1, Cursor::kSelectAll);
      return true;
    case Qt::Key_Backspace:
      // Backspace at the start of a part deletes nothing; it only moves to the end of the part
      // before.
      if (part > 0 && atStart) {
        MoveTo(part - 1, Cursor::kEnd);
        return true;
      }
      break;
    case Qt::Key_Left:
      // With a modifier, such as Shift to extend a selection, the edit handles the arrow itself.
      if (part > 0 && atStart && key->modifiers() == Qt::NoModifier) {
        MoveTo(part - 1, Cursor::kEnd);
        return true;
      }
      break;
    case Qt::Key_Right:
      if (part < 3 && atEnd && key->modifiers() == Qt::NoModifier) {
        MoveTo(part + 1, Cursor::kStart);
        return true;
      }
      break;
    default:
      break;
  }
  // Any other key, and the cases that stay within a part, reach the edit unchanged.
  return QFrame::eventFilter(watched, event);
}

void CIpAddressField::SetAccessibleName(const QString& name) {
  setAccessibleName(name);
  for (int part = 0; part < 4; ++part) {
    m_parts[part]->setAccessibleName(QStringLiteral("%1 %2").arg(name).arg(part + 1));
  }
}
