// CFirmwarePanel: the window's "F/W Update" group, a view with one job: the address the
// firmware goes to, Open Firmware with the chosen file's name, and Firmware Update, which acts
// only while a file is chosen. It holds the file's name as shown for the window's data
// exchange and says when the user acts; CConfigDlg reads the file and runs the download.
// User-interface thread only.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/dialog_units.h"
#include "controls/hover_button.h"
#include "controls/ip_address_field.h"

class CFirmwarePanel : public QWidget {
  Q_OBJECT

 public:
  // Builds the group at its place in `dialog` (its parent), in the language of `codePage`:
  // a blank address, no file, every control but the file's name disabled.
  CFirmwarePanel(QWidget* dialog, const DialogUnits& units, int codePage);

  // The data exchange: Load shows the file's name held; Read takes it back.
  void Load();
  void Read();

  // The chosen file's name as shown ("" for none).
  void SetFileName(const QString& name) { m_fileName = name; }
  // Firmware Update acts (a file is chosen) or not.
  void EnableUpdate(bool enable);
  // The address field and Open Firmware, which need a selected printer.
  void EnableForPrinter(bool enable);
  // The selected printer's address (first octet in the most significant byte), or blank.
  void ShowAddress(uint32_t address);
  void ClearAddress();
  // The address typed (an empty part reads 0), or none when the field is blank.
  std::optional<uint32_t> TypedAddress() const;

 signals:
  void openClicked();
  void updateClicked();

 private:
  QString m_fileName;

  CIpAddressField* m_address;
  CHoverButton* m_open;
  QLineEdit* m_file;
  CHoverButton* m_update;
};
