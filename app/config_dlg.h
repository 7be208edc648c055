// CConfigDlg: the main window, a view of the engine. It lays out the configuration dialog in
// English or Korean from small views, each with one job (the searching bar CSearchBar, the
// printer's settings CSettingsPanel, the firmware group CFirmwarePanel, the result list's
// menu CListMenu), connects them, turns the user's clicks into engine calls and the engine's
// outcomes into what the user sees. It owns the last search (the engine's session, whose
// table of found printers the result list shows through CPrinterListModel: row i of the list
// is row i of the table), the text save that waits for its printer, the broadcast socket that
// hears text replies at any time, and the firmware file chosen. Its handlers live in app/, one
// file per operation (search.cpp, selection.cpp, mac_search.cpp, save_settings.cpp,
// firmware_file.cpp, download_firmware.cpp, test_print.cpp, result_list_menu.cpp, find.cpp).
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/control_placer.h"
#include "app/dialog_units.h"
#include "app/firmware_panel.h"
#include "app/list_menu.h"
#include "app/printer_list_model.h"
#include "app/progress_dlg.h"
#include "app/search_bar.h"
#include "app/settings_panel.h"
#include "app/startup/warm_up.h"
#include "app/text_socket.h"
#include "controls/hover_button.h"
#include "engine/firmware.h"
#include "engine/found_printers.h"
#include "engine/outcome.h"
#include "engine/search.h"
#include "engine/send_scope.h"
#include "engine/settings_write.h"
#include "engine/test_print.h"

constexpr int IDM_ABOUTBOX = 16;

class CConfigDlg : public QDialog, private CTextSocketOwner {
  Q_OBJECT

 public:
  // Builds the window. With `fonts` (the font configuration's warm-up, WarmUp), the controls
  // that need no font are built while it loads, and the rest once it has loaded.
  explicit CConfigDlg(QWidget* parent = nullptr, WarmUp* fonts = nullptr);
  ~CConfigDlg() override;

  // Copies the values that the window and its views hold into the controls (save = false) or
  // the controls into the values with validation (save = true, ReadControls(true)): address
  // parts of at most two characters, a port from 1024 to 50000 or the port the selected
  // printer already has. A failed save shows its message, puts the focus on the failing
  // control with its text selected, and returns false.
  bool DoDataExchange(bool save);
  // UpdateData: the data exchange.
  bool UpdateData(bool save) { return DoDataExchange(save); }

  // Closes and deletes the broadcast socket, if there is one, and empties both lists.
  void CloseBroadcastSocket();
  // The cancel operation of Exit, the close box and Alt+F4: closes the socket, then ends
  // the dialog if the save exchange succeeds.
  void OnCancel();
  // The system command handler: IDM_ABOUTBOX runs the about box.
  void OnSysCommand(int command);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The values of the data exchange that the window holds itself; its views hold theirs.
  QString m_strTrace;
  QString m_strFwVersion;
  int m_nCodePage;

  // The window's own controls that need no font to be made (the lists, buttons, labels, the
  // hidden serial settings): a group box or an edit lays out text as it is made.
  void CreateFontFreeControls(ControlPlacer* placer);
  // The views and the rest of the window's own controls; then every control of `placer` at
  // its place in `units`.
  void CreateControls(const DialogUnits& units, ControlPlacer* placer);
  // Sets the tab order of the dialog's template across the views.
  void SetTabOrder();
  void ConnectViews();
  void OnInitDialog();
  // The debug trace (common/debug_trace.h) of what the window shows a user: once it has
  // started, the MAC address parts, the port and the family of its font; the rows of the
  // result list, all of them ("list") whenever the list is laid anew, and those added
  // ("listed", rows `first` to `last`) when rows are added.
  void TraceStart() const;
  void TraceListedRows(const char* what, int first, int last) const;
  // The window's menu, in the window's language.
  void CreateMenu();
  // The controls into the values. With `validate`, a value that breaks its rule stops the
  // read with its message (FailValidation) and false; without, such a value keeps its
  // value, nothing is shown, and the read goes on: reply and selection handling read so,
  // and never open a message box.
  bool ReadControls(bool validate);
  // The print port of the selected printer, or a value no port has when none is selected.
  unsigned long long SelectedPrinterPort() const;
  // Clears the selected entry, loads the controls, then closes and deletes the socket.
  void ReleaseSocket();
  // Runs a blocking network call as RunBlockingCall does, with the wait cursor shown; a
  // close asked for meanwhile takes effect once the handler has returned, as if it had
  // waited in the queue.
  void RunBlocking(const std::function<void()>& work);

  // Search and result list (search.cpp).
  void StartSearch();
  // Search at an address: asks for one address (CAddressSearchDlg) and searches it alone,
  // nothing broadcast; the rows fill the list as a Search fills it.
  void SearchAtAddress();
  // A search of both families in `scope`, as Search runs it from the start.
  void SearchInScope(SendScope scope);
  // Every interface that can broadcast, listed afresh for a Search or Read.
  static SendScope EveryInterface();
  // Begins a search session in `scope` (of the text printer with `macDigits` alone, when
  // given): the status dialog, the text request on a new socket.
  void BeginSearch(SendScope scope, std::optional<std::string> macDigits);
  // The session's configuration part, run as RunBlocking runs it; its rows are listed.
  void RunConfigSearch();
  // Shows the text printer of table row `row`, just listed, and selects row 0.
  void ShowAddedTextRow(size_t row);
  // Empties the table of printers and the result list, and forgets a text save that waits.
  void ResetRows();
  // Shows a modeless status dialog in its searching mode, watching the session; it ends
  // itself, and then the window says how many answers the search lost, if any.
  void ShowSearchStatus();
  // Says how many answers the settled search could not list (none: nothing).
  void ReportLostAnswers();
  // Selects a row of the result list as the operations do: without a selection-changed
  // notification.
  void SelectResultRow(int row);
  // The selected row of the table, or -1 when none is selected.
  long SelectedRow() const;
  // The printers the result list shows, row for row: the table of the last search. It
  // changes through m_printerList alone.
  const FoundPrinters& Printers() const { return m_search.Found(); }

  // Selection and display (selection.cpp).
  void SelectionChanged();
  // With no row listed: the address fields blank, the controls that need a printer disabled.
  void ShowNoPrinter();
  // The address fields, port, firmware IP, Open Firmware, Save and Test print.
  void EnableSelectionControls(bool enable);
  void ShowTextRow(const FoundPrinter& printer);
  void DhcpToggled();
  // The fields that a text printer's reply and its row share: addresses, port, DHCP, version.
  void ShowReplyFields(const FoundPrinter& printer);
  // The address fields and the port from a configuration printer's record.
  void ShowRecordFields(const FoundPrinter& printer);
  // The F/W Update group and the firmware version.
  void ShowFirmwareGroup(bool show);

  // Search by MAC address (mac_search.cpp).
  void MacSearchToggled();
  void MacPartChanged(int part);
  void ReadByMac();

  // Save (save_settings.cpp).
  void SaveSettings();
  void SaveTextRow(size_t row, SettingsRequest request);
  void SaveConfigRow(size_t row, SettingsRequest request);
  // After the engine refused a write because another host holds its new address, or because
  // that could not be checked: true, with the request allowing it, when the user answers Yes
  // to writing it all the same (default No); false for any other refusal.
  bool AllowAddressInDoubt(const Outcome& refused, SettingsRequest* request);
  // The engine's write into a configuration printer, run as RunBlocking runs it.
  Outcome WriteConfigRow(const FoundPrinter& printer, const SettingsRequest& request);
  // Arms the save timer for the text save's current wait.
  void WaitForTextSave();
  // The save timer's end: the text save learns the time, and ends when its wait is over.
  void OnTextSaveTime();
  // A reply that belongs to the text save that waits: true when it was one (the next step
  // of the save has been taken), false when the reply is no answer of that save.
  bool TakeSaveReply(const TextReply& reply);
  // The text save has ended: the row shows the printer as read back.
  void FinishTextSave();
  // Puts what a text printer answered after a write into its row, which moves to the end.
  void ShowTextReadBack(size_t row, const FoundPrinter& readBack);
  // Runs a status dialog in `mode` (MODE_SAVING, MODE_FIRMWARE_DONE), watching `state`,
  // until the user closes it.
  void RunModalStatus(int mode, std::function<StatusState()> state = {});
  // The engine's messages of an outcome that is not Done, one message box each, in the
  // window's language.
  void ShowOutcome(const Outcome& outcome);
  // After a failed write: the IP address and subnet mask of the printer as it answered back
  // in their fields; the fields keep what the user typed when it did not answer.
  void ShowAnsweredAddresses(const Outcome& outcome);

  // The result list's menu (result_list_menu.cpp).
  // Opens the list's menu at `globalPos` for table row `row` (none when -1).
  void OpenListMenu(long row, const QPoint& globalPos);
  // A context menu request (a right-click, or the platform's for a key) on the result list
  // opens the list's menu: true when `event` was one.
  bool TakeListMenuRequest(QObject* watched, QEvent* event);
  // The context menu key (the menu key, Shift+F10) on a control of the window: the list's
  // menu for the selected row on the list, the control's own menu (the window's for a
  // control without one) elsewhere.
  void OpenMenuByKey(QWidget* control);
  // Saves every listed printer as CSV or JSON, by the file type the user chooses: the bytes
  // of netvora-cli search --csv or --json for the same printers. A file that cannot be
  // written is reported, and a file that was there stays as it was.
  void SavePrinterList();

  // Find in the result list (find.cpp).
  // Ctrl+F and the list menu's Find...: asks for part of a MAC or IP address and selects the
  // next row that has it.
  void FindInList();
  // F3: the next row with the text asked for last, wrapping around (asks first when nothing
  // was asked yet). Nothing found says so in a message.
  void FindNextInList();
  // Selects row `row` as the user's choice (the printer's fields show it) and scrolls to it.
  void ChooseResultRow(int row);

  // The firmware file (firmware_file.cpp).
  void ChooseFirmwareFile();
  // Forgets the chosen file (its name, image and path; Firmware Update disabled), then says
  // that the file cannot be opened.
  void RefuseFirmwareFile();

  // The firmware download and the test print (download_firmware.cpp, test_print.cpp,
  // printer_address.cpp).
  void DownloadFirmware();
  void TestPrint();
  // The page's values for the selected row (for a configuration row, from its record, which
  // the address fields and the port then show too). False when no row is selected.
  bool TestPageValuesOfSelection(TestPageValues* values);
  // The dotted form of the address typed into an IP address field, or false after "Please
  // Type the IP Address" when the field is blank (`typed` is none).
  bool ReadPrinterAddress(std::optional<uint32_t> typed, std::string* address);
  // Runs `work` as RunBlocking does and returns its outcome.
  Outcome RunOperation(const std::function<Outcome()>& work);

  // The text-protocol socket (search.cpp, save_settings.cpp): the session's text request.
  void BroadcastTextSearch();
  bool HoldsTextReplies() const override { return m_bBlocked; }
  // A reply that passed the socket's checks: an answer of the text save that waits takes its
  // next step; an information reply goes to the search session, and a printer not listed
  // yet is listed and shown.
  void OnTextReply(const TextReply& reply) override;
  // A failed socket set-up or send: `format` holds "%1" for the socket error `error`.
  void ReportSocketFailure(const char* format, int error);

  // State the operations share.
  // The last Search or Read (its scope: the interfaces, or the address searched), with the
  // printers the result list shows.
  SearchSession m_search{SendScope(), std::nullopt, 0};
  CPrinterListModel* m_printerList;  // the result list's rows: the table of m_search
  QString m_strFind;                 // the text Find looked for last
  std::unique_ptr<CBroadcastSocket> m_pSocket;
  std::optional<TextSettingsWrite> m_textSave;  // a text save, until the next search
  QTimer* m_saveTimer;                          // the end of the text save's current wait
  FirmwareFile m_firmwareFile;                  // the accepted firmware file as read
  bool m_bBlocked = false;                      // a handler waits in RunBlocking
  bool m_bSelectingRow = false;                 // an operation, not the user, selects a row
  bool m_bCloseDeferred = false;                // a close came meanwhile

  // The views, and the window's own controls.
  CSearchBar* m_searchBar;
  CSettingsPanel* m_settings;
  CFirmwarePanel* m_firmwarePanel;
  QListView* m_listResults;
  CHoverButton* m_btnSave;
  CHoverButton* m_btnExit;
  CHoverButton* m_btnTestPrint;
  QLabel* m_labelVersion;
  QLineEdit* m_editFwVersion;
  QPlainTextEdit* m_editTrace;  // hidden: the firmware file read as text

  // Menus: the window's (right-click, or the menu key on a control without a menu of its
  // own) and the result list's.
  QAction* m_actSearchAtAddress;
  CListMenu* m_listMenu;
  QAction* m_actFindNext;  // F3
};
