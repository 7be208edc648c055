// CSearchBar: the window's searching bar, a view with one job: the "Searching printers" group
// with the six parts of a hardware address (the first three fixed, the last three typed for a
// search by MAC address), the "Search using MAC Address" box, Read and Search. It holds what
// its controls show (the address parts, the box) for the window's data exchange and says
// when the user acts; CConfigDlg decides what that does. User-interface thread only.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "app/dialog_units.h"
#include "controls/hover_button.h"

constexpr int MAC_PARTS = 6;       // the six bytes of a hardware address, one edit each
constexpr int MAC_PART_CHARS = 2;  // characters of one part

class CSearchBar : public QWidget {
  Q_OBJECT

 public:
  // Builds the bar at its place in `dialog` (its parent), in the language of `codePage`:
  // the first three MAC fields hold 44, A8 and C2; the others and Read are disabled.
  CSearchBar(QWidget* dialog, const DialogUnits& units, int codePage);

  // The data exchange: Load puts the held values into the controls; Read takes them back.
  // With `validate`, a part longer than two characters stops the read with its message and
  // false; without, such a part keeps its value and the read goes on.
  void Load();
  bool Read(bool validate);

  // The twelve hexadecimal digits of the six parts as held, or none when a part is not two
  // characters long.
  std::optional<std::string> MacDigits() const;
  // How many characters part `part` holds.
  int MacPartLength(int part) const { return static_cast<int>(m_macParts[part].size()); }
  bool SearchByMac() const { return m_searchByMac; }
  // The parts as their fields show them, separated by spaces ("44 A8 C2"), for the trace.
  QString ShownMac() const;

  // The controls of the chosen search: the typed parts and Read for a search by MAC
  // address, Search otherwise.
  void EnableSearchByMac(bool byMac);
  // Whether the selected printer can be read by its address: the box takes clicks, and Read
  // acts while the box is on; otherwise both are disabled.
  void AllowSearchByMac(bool allow);
  // Search shows its busy icon while a search runs, and its own icon again after.
  void ShowSearchBusy(bool busy);
  // After part `part` changed: a full part moves the focus to the next one (after the last,
  // to Search, or to Read while Search is disabled); an emptied part goes back to the one
  // before.
  void StepFocusAfterEdit(int part);
  void FocusSearch();

 signals:
  void searchClicked();
  void readClicked();
  void searchByMacClicked();
  // The user changed part `part`.
  void macPartEdited(int part);

 private:
  QString m_macParts[MAC_PARTS] = {QStringLiteral("44"), QStringLiteral("A8"),
                                   QStringLiteral("C2")};
  bool m_searchByMac = false;
  int m_nCodePage;

  QLineEdit* m_macEdits[MAC_PARTS];
  CHoverButton* m_read;
  CHoverButton* m_search;
  QCheckBox* m_searchByMacBox;
};
