/*
 * Builds the searching bar and passes its clicks and edits on as signals; it decides nothing
 * itself. The held values, the six address parts and the search-by-MAC flag, sit between the
 * controls and the window's data exchange. Load copies them into the controls and Read copies them
 * back. MacDigits and MacPartLength read only the held values, so they see typed text only after a
 * Read. Which controls are enabled follows the chosen search and whether the selected printer
 * allows a search by MAC.
 */
#include "app/search_bar.h"

#include <QValidator>

#include "app/control_placer.h"
#include "app/data_exchange.h"
#include "app/texts.h"
#include "controls/icon_resources.h"
#include "controls/xp_group_box.h"

namespace {

// Only parts from this index up are enabled by EnableSearchByMac; parts 0 to 2 stay disabled.
constexpr int FIRST_TYPED_PART = 3;  // the first three parts are fixed

// A part of a hardware address as the user types it: at most two hexadecimal digits,
// letters turned to upper case. Text that the program sets is not checked here; the data
// exchange validates it.
class MacPartValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*position*/) const override {
    // An empty part passes, so the user can clear a field.
    if (input.size() > MAC_PART_CHARS) return Invalid;
    for (const QChar c : input) {
      if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return Invalid;
    }
    // Rewriting the input in place makes the field show upper case as it is typed, so "a8" appears
    // as "A8".
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

CSearchBar::CSearchBar(QWidget* dialog, const DialogUnits& units, int codePage)
    : QWidget(dialog), m_nCodePage(codePage) {
  setObjectName(QStringLiteral("search_bar"));
  ControlPlacer placer(this, QRect(3, 6, 320, 50));
  m_search = placer.PlaceButton("1003_search", TextFor(TEXT_SEARCH, codePage), 223, 16, 92, 22);
  for (int i = 0; i < MAC_PARTS; ++i) {
    // Builds names from the part index: part 0 is "1011_mac0" and part 5 is "1016_mac5".
    const QByteArray name = "101" + QByteArray::number(i + 1) + "_mac" + QByteArray::number(i);
    m_macEdits[i] = placer.Place<QLineEdit>(name.constData(), 14 + 15 * i, 20, 14, 13);
    m_macEdits[i]->setAlignment(Qt::AlignCenter);
    m_macEdits[i]->setValidator(new MacPartValidator(m_macEdits[i]));
    m_macEdits[i]->setAccessibleName(TextFor(TEXT_MAC_PART_NAME, codePage).arg(i + 1));
    m_macEdits[i]->setEnabled(false);
    connect(m_macEdits[i], &QLineEdit::textEdited, this, [this, i] { emit macPartEdited(i); });
  }
  m_read = placer.PlaceButton("1047_read", TextFor(TEXT_READ, codePage), 126, 16, 90, 22);
  m_read->setEnabled(false);
  placer.PlaceGroup("1055_search_group", TextFor(TEXT_SEARCH_GROUP, codePage), 3, 6, 320, 50,
                    CXPGroupBox::ALIGN_LEFT);
  m_searchByMacBox = placer.Place<QCheckBox>("1057_search_by_mac", 14, 41, 142, 8);
  m_searchByMacBox->setText(TextFor(TEXT_SEARCH_BY_MAC, codePage));
  placer.PlaceAll(units);

  m_search->PreSubclassWindow(CHoverButton::TYPE_DEFAULT_PUSH);
  m_read->PreSubclassWindow(CHoverButton::TYPE_PUSH);
  ShowButtonIcon(m_read, IDI_READ);
  ShowButtonIcon(m_search, IDI_SEARCH);
  connect(m_search, &QPushButton::clicked, this, &CSearchBar::searchClicked);
  connect(m_read, &QPushButton::clicked, this, &CSearchBar::readClicked);
  connect(m_searchByMacBox, &QCheckBox::clicked, this, &CSearchBar::searchByMacClicked);
}

void CSearchBar::Load() {
  for (int i = 0; i < MAC_PARTS; ++i) SetTextIfChanged(m_macEdits[i], m_macParts[i]);
  m_searchByMacBox->setChecked(m_searchByMac);
}

bool CSearchBar::Read(bool validate) {
  for (int i = 0; i < MAC_PARTS; ++i) {
    if (m_macEdits[i]->text().size() > MAC_PART_CHARS) {
      // Skipping the assignment leaves the held part unchanged, and the remaining parts are still
      // read.
      if (!validate) continue;  // the part keeps its value
      FailValidation(m_macEdits[i],
                     TextFor(TEXT_VALIDATE_MAX_CHARS, m_nCodePage).arg(MAC_PART_CHARS));
      return false;
    }
    m_macParts[i] = m_macEdits[i]->text();
  }
  m_searchByMac = m_searchByMacBox->isChecked();
  return true;
}

QString CSearchBar::ShownMac() const {
  QStringList parts;
  for (const QLineEdit* edit : m_macEdits) parts << edit->text();
  // Empty parts leave trailing spaces that trimming removes: "44", "A8", "C2" and three empty
  // parts give "44 A8 C2".
  return parts.join(QLatin1Char(' ')).trimmed();
}

std::optional<std::string> CSearchBar::MacDigits() const {
  std::string digits;
  for (const QString& part : m_macParts) {
    // Any held part that is not exactly two characters, including an empty one, yields no digits.
    // Six full parts give twelve digits.
    if (part.size() != MAC_PART_CHARS) return std::nullopt;
    digits += part.toLatin1().toStdString();
  }
  return digits;
}

void CSearchBar::EnableSearchByMac(bool byMac) {
  for (int part = FIRST_TYPED_PART; part < MAC_PARTS; ++part) m_macEdits[part]->setEnabled(byMac);
  m_read->setEnabled(byMac);
  m_search->setEnabled(!byMac);
}

void CSearchBar::AllowSearchByMac(bool allow) {
  // Uses the held flag, not the box's current state, so Read follows the last data exchange.
  m_read->setEnabled(allow && m_searchByMac);
  m_searchByMacBox->setEnabled(allow);
}

void CSearchBar::ShowSearchBusy(bool busy) {
  ShowButtonIcon(m_search, busy ? IDI_SEARCH_BUSY : IDI_SEARCH);
}

void CSearchBar::StepFocusAfterEdit(int part) {
  const int length = MacPartLength(part);
  QWidget* next = nullptr;
  // The length comes from the held parts, so a Read must have taken the edit before this is
  // called.
  if (length == MAC_PART_CHARS) {
    // A disabled button takes no focus.
    next = part + 1 < MAC_PARTS    ? static_cast<QWidget*>(m_macEdits[part + 1])
           : m_search->isEnabled() ? static_cast<QWidget*>(m_search)
                                   : static_cast<QWidget*>(m_read);
  } else if (length == 0 && part > 0) {
    // An emptied first part has no field before it, so the focus stays put.
    next = m_macEdits[part - 1];
  }
  if (next != nullptr) next->setFocus();
}

void CSearchBar::FocusSearch() { m_search->setFocus(); }
