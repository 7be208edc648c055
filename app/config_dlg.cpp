#include "app/config_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

#include "app/about_dlg.h"
#include "app/blocking_call.h"
#include "app/control_placer.h"
#include "app/data_exchange.h"
#include "app/dialog_font.h"
#include "app/message_box.h"
#include "app/startup/heap_warm_up.h"
#include "app/text_socket.h"
#include "app/texts.h"
#include "common/code_page.h"
#include "common/debug_trace.h"
#include "controls/icon_resources.h"
#include "controls/ip_address_field.h"
#include "controls/xp_group_box.h"

namespace {

constexpr int DIALOG_WIDTH_DU = 327;
constexpr int DIALOG_HEIGHT_DU = 219;

// The serial-settings lists: items and the item selected at initialisation.
struct SerialList {
  const char* name;
  CoreText label;
  std::initializer_list<const char*> items;
  int selected;
};

const SerialList SERIAL_LISTS[5] = {
    {"1033_baud",
     TEXT_BAUD_LABEL,
     {"4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"},
     5},
    {"1034_data_bits", TEXT_DATA_BITS_LABEL, {"8", "9"}, 0},
    {"1035_parity", TEXT_PARITY_LABEL, {"None", "Odd", "Even"}, 0},
    {"1036_stop_bits", TEXT_STOP_BITS_LABEL, {"1", "2"}, 0},
    {"1037_flow", TEXT_FLOW_LABEL, {"None", "RTS/CTS"}, 1},
};

// The controls in the tab order of the dialog's template, whichever view holds them.
constexpr const char* TAB_ORDER[] = {
    "1003_search",      "1017_results",       "1023_ip",
    "1024_mask",        "1025_gateway",       "1021_port",
    "1044_firmware_ip", "1026_save",          "1005_exit",
    "1011_mac0",        "1012_mac1",          "1013_mac2",
    "1014_mac3",        "1015_mac4",          "1016_mac5",
    "1028_dhcp",        "1032_replies",       "1033_baud",
    "1034_data_bits",   "1035_parity",        "1036_stop_bits",
    "1037_flow",        "1038_firmware_file", "1039_firmware_update",
    "1040_trace",       "1041_open_firmware", "1046_version",
    "1047_read",        "1057_search_by_mac", "1027_test_print"};

// While it lives, the application's font is `font`; then the one before comes back. Qt's
// line edits lay out their empty text once in the application's font before their own
// font reaches them. Built under the window's font, that first layout reuses the font the
// window loads anyway, instead of loading and matching the application's, which nothing in
// the window shows (the status dialog and the message boxes load it when they first open).
class ApplicationFontWhileBuilding {
 public:
  explicit ApplicationFontWhileBuilding(const QFont& font) : m_previous(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~ApplicationFontWhileBuilding() { QApplication::setFont(m_previous); }
  ApplicationFontWhileBuilding(const ApplicationFontWhileBuilding&) = delete;
  ApplicationFontWhileBuilding& operator=(const ApplicationFontWhileBuilding&) = delete;

 private:
  const QFont m_previous;
};

// The keys that ask for a control's context menu: the menu key and Shift+F10.
bool IsContextMenuKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return key->key() == Qt::Key_Menu ||
         (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
}

bool IsEnterOrEscape(const QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
      event->type() != QEvent::ShortcutOverride) {
    return false;
  }
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

CConfigDlg::CConfigDlg(QWidget* parent, WarmUp* fonts)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_nCodePage(SystemCodePage()) {
  m_saveTimer = new QTimer(this);
  m_saveTimer->setSingleShot(true);
  connect(m_saveTimer, &QTimer::timeout, this, &CConfigDlg::OnTextSaveTime);
  setObjectName(QStringLiteral("102_config"));
  setFont(DialogFont(QStringLiteral("Arial"), 10));
  {
    const ApplicationFontWhileBuilding buildFont(font());
    ControlPlacer placer(this);
    CreateFontFreeControls(&placer);
    CreateMenu();
    if (fonts != nullptr && fonts->Started()) {
      WarmUpHeap(FIRST_PAINT_HEAP_BYTES);  // in the time it would only wait
      fonts->Wait();                       // the first font comes next
    }
    CreateControls(DialogUnits(font()), &placer);
    SetTabOrder();
    ConnectViews();
    OnInitDialog();
  }
  // The menus (the window's, the result list's, a field's) draw in the window's font, as its
  // other texts do. A menu is a window of its own and would take the system's menu font,
  // which under wine is the Arial stand-in at 8 points, whose capital I Qt's Windows font
  // engine draws as nothing ("Copy  P address").
  QApplication::setFont(font(), "QMenu");
  qApp->installEventFilter(this);
}

// Destruction closes and deletes the broadcast socket, if there is one.
CConfigDlg::~CConfigDlg() = default;

void CConfigDlg::CreateFontFreeControls(ControlPlacer* placer) {
  setWindowTitle(TextFor(TEXT_MAIN_CAPTION, m_nCodePage));
  m_listResults = placer->Place<QListView>("1017_results", 8, 90, 77, 94);
  m_printerList = new CPrinterListModel(&m_search, this);
  m_listResults->setModel(m_printerList);
  connect(m_printerList, &QAbstractItemModel::modelReset, this,
          [this] { TraceListedRows("list", 0, m_printerList->rowCount() - 1); });
  connect(
      m_printerList, &QAbstractItemModel::rowsInserted, this,
      [this](const QModelIndex&, int first, int last) { TraceListedRows("listed", first, last); });
  // Every row is one line of a MAC address: laid out alike, tens of thousands stay quick.
  m_listResults->setUniformItemSizes(true);
  m_listResults->setAccessibleName(TextFor(TEXT_RESULTS_NAME, m_nCodePage));
  m_btnSave = placer->PlaceButton("1026_save", TextFor(TEXT_SAVE, m_nCodePage), 8, 188, 78, 19);
  m_btnExit = placer->PlaceButton("1005_exit", TextFor(TEXT_EXIT, m_nCodePage), 221, 188, 97, 19);
  m_btnTestPrint = placer->PlaceButton("1027_test_print", TextFor(TEXT_TEST_PRINT, m_nCodePage),
                                       102, 188, 95, 19);
  const int testPrintIcon =
      m_nCodePage == CODE_PAGE_KOREAN ? IDI_TEST_PRINT_KOREAN : IDI_TEST_PRINT;
  const std::pair<CHoverButton*, int> buttons[] = {
      {m_btnTestPrint, testPrintIcon}, {m_btnSave, IDI_SAVE}, {m_btnExit, IDI_EXIT}};
  for (const auto& [button, icon] : buttons) {
    button->PreSubclassWindow(CHoverButton::TYPE_PUSH);
    ShowButtonIcon(button, icon);
  }
  m_labelVersion = placer->PlaceLabel(
      "1052_version_label", TextFor(TEXT_VERSION_LABEL, m_nCodePage), 9, 75, 49, 8, Qt::AlignRight);

  // The dialog's store of text replies stays hidden and empty: the table of found printers
  // holds every printer's answer.
  placer->Place<QListWidget>("1032_replies", 222, 172, 72, 12)->hide();
  // The serial settings stay hidden and disabled (1033 baud, 1034 data bits, 1035 parity,
  // 1036 stop bits, 1037 flow).
  for (int i = 0; i < 5; ++i) {
    const SerialList& list = SERIAL_LISTS[i];
    auto* combo = placer->Place<QComboBox>(list.name, 67, 132 + 16 * i, 48, 12);
    for (const char* item : list.items) combo->addItem(QString::fromLatin1(item));
    combo->setCurrentIndex(list.selected);
    const QByteArray name = QByteArray("none_") + (list.name + 5) + "_label";
    QLabel* label = placer->PlaceLabel(name.constData(), TextFor(list.label, m_nCodePage), 10,
                                       136 + 16 * i, 50, 8);
    for (QWidget* control : std::initializer_list<QWidget*>{combo, label}) {
      control->hide();
      control->setEnabled(false);
    }
  }
}

void CConfigDlg::CreateControls(const DialogUnits& units, ControlPlacer* placer) {
  setFixedSize(units.ToPixels(0, 0, DIALOG_WIDTH_DU, DIALOG_HEIGHT_DU).size());
  m_searchBar = new CSearchBar(this, units, m_nCodePage);
  m_settings = new CSettingsPanel(this, units, m_nCodePage);
  m_firmwarePanel = new CFirmwarePanel(this, units, m_nCodePage);
  placer->PlaceGroup("1054_info_group", TextFor(TEXT_INFO_GROUP, m_nCodePage), 3, 61, 208, 151,
                     CXPGroupBox::ALIGN_CENTER);
  m_editFwVersion = placer->Place<QLineEdit>("1046_version", 61, 74, 24, 12);
  m_editFwVersion->setAlignment(Qt::AlignCenter);
  m_editFwVersion->setEnabled(false);
  m_labelVersion->setBuddy(m_editFwVersion);
  auto* plainGroup = placer->Place<QGroupBox>("none_plain_group", 210, 178, 113, 34);
  plainGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
  plainGroup->lower();  // a frame painted behind the controls inside it
  m_editTrace = placer->Place<QPlainTextEdit>("1040_trace", 211, 185, 103, 12);
  m_editTrace->hide();
  m_editTrace->setEnabled(false);
  placer->PlaceAll(units);
}

void CConfigDlg::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const char* name : TAB_ORDER) {
    QWidget* control = findChild<QWidget*>(QString::fromLatin1(name));
    // An address field takes the focus in its four parts, one after the other.
    const auto* field = qobject_cast<CIpAddressField*>(control);
    for (int part = 0; part < (field != nullptr ? 4 : 1); ++part) {
      QWidget* next = field != nullptr ? field->Part(part) : control;
      if (previous != nullptr) setTabOrder(previous, next);
      previous = next;
    }
  }
}

void CConfigDlg::ConnectViews() {
  connect(m_searchBar, &CSearchBar::searchClicked, this, &CConfigDlg::StartSearch);
  connect(m_searchBar, &CSearchBar::readClicked, this, &CConfigDlg::ReadByMac);
  connect(m_searchBar, &CSearchBar::searchByMacClicked, this, &CConfigDlg::MacSearchToggled);
  connect(m_searchBar, &CSearchBar::macPartEdited, this, &CConfigDlg::MacPartChanged);
  connect(m_settings, &CSettingsPanel::dhcpClicked, this, &CConfigDlg::DhcpToggled);
  connect(m_firmwarePanel, &CFirmwarePanel::openClicked, this, &CConfigDlg::ChooseFirmwareFile);
  connect(m_firmwarePanel, &CFirmwarePanel::updateClicked, this, &CConfigDlg::DownloadFirmware);
  connect(m_btnExit, &QPushButton::clicked, this, &CConfigDlg::OnCancel);
  connect(m_btnSave, &QPushButton::clicked, this, &CConfigDlg::SaveSettings);
  connect(m_btnTestPrint, &QPushButton::clicked, this, &CConfigDlg::TestPrint);
  // The operations select rows as SelectResultRow does, so this is the user's choice.
  connect(m_listResults->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!m_bSelectingRow) SelectionChanged();
  });
}

void CConfigDlg::CreateMenu() {
  // The window's menu: Search at an address, then the about item after a separator.
  m_actSearchAtAddress = new QAction(TextFor(TEXT_SEARCH_AT_ADDRESS_ITEM, m_nCodePage), this);
  m_actSearchAtAddress->setObjectName(QStringLiteral("search_at_address_action"));
  connect(m_actSearchAtAddress, &QAction::triggered, this, &CConfigDlg::SearchAtAddress);
  addAction(m_actSearchAtAddress);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  addAction(separator);
  auto* about = new QAction(QString::fromUtf8(TEXT_ABOUT_MENU_ITEM.english), this);
  about->setObjectName(QStringLiteral("about_action"));
  connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  m_listMenu = new CListMenu(this);
  m_listMenu->ApplyTexts(m_nCodePage);
  connect(m_listMenu, &CListMenu::findRequested, this, &CConfigDlg::FindInList);
  connect(m_listMenu, &CListMenu::saveListRequested, this, &CConfigDlg::SavePrinterList);
  // Find's keys work anywhere in the window; the list, which never shows its own actions,
  // holds them.
  m_listMenu->FindAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  m_listResults->addAction(m_listMenu->FindAction());
  m_actFindNext = new QAction(this);
  m_actFindNext->setObjectName(QStringLiteral("find_next_action"));
  m_actFindNext->setShortcut(QKeySequence(Qt::Key_F3));
  connect(m_actFindNext, &QAction::triggered, this, &CConfigDlg::FindNextInList);
  m_listResults->addAction(m_actFindNext);
}

void CConfigDlg::OnInitDialog() {
  DoDataExchange(false);
  setWindowIcon(LoadIconResource(IDR_MAINFRAME));  // the window's icon, also while minimised
  m_printerList->Clear();
  m_btnSave->setEnabled(false);
  m_btnTestPrint->setEnabled(false);
  m_searchBar->FocusSearch();
  TraceStart();
}

void CConfigDlg::TraceStart() const {
  if (!DebugTraceEnabled()) return;
  const QString line =
      QStringLiteral("netvora window: started: MAC %1, port %2, font %3\n")
          .arg(m_searchBar->ShownMac(), m_settings->ShownPort(), QFontInfo(font()).family());
  DebugTrace(line.toUtf8().constData());
}

void CConfigDlg::TraceListedRows(const char* what, int first, int last) const {
  if (!DebugTraceEnabled()) return;
  QStringList rows;
  for (int row = first; row <= last; ++row) rows << m_printerList->index(row).data().toString();
  const QString line = QStringLiteral("netvora window: %1: %2\n")
                           .arg(QLatin1String(what), rows.join(QLatin1Char(' ')));
  DebugTrace(line.toUtf8().constData());
}

bool CConfigDlg::DoDataExchange(bool save) {
  if (save) return ReadControls(true);
  m_searchBar->Load();
  m_settings->Load();
  m_firmwarePanel->Load();
  // The trace may hold a whole firmware image as text, which takes long to lay out.
  if (m_editTrace->toPlainText() != m_strTrace) m_editTrace->setPlainText(m_strTrace);
  SetTextIfChanged(m_editFwVersion, m_strFwVersion);
  return true;
}

bool CConfigDlg::ReadControls(bool validate) {
  if (!m_searchBar->Read(validate)) return false;
  if (!m_settings->Read(validate, SelectedPrinterPort())) return false;
  m_firmwarePanel->Read();
  m_strTrace = m_editTrace->toPlainText();
  m_strFwVersion = m_editFwVersion->text();
  return true;
}

unsigned long long CConfigDlg::SelectedPrinterPort() const {
  const long row = SelectedRow();
  // No printer has port 0 that a user could keep: an unselected window keeps none.
  return row < 0 ? ~0ull : Printers().Row(static_cast<size_t>(row)).Values().port;
}

void CConfigDlg::ReleaseSocket() {
  UpdateData(false);
  m_pSocket->Close();
  m_pSocket.reset();
  m_settings->ForgetDhcp();
}

void CConfigDlg::CloseBroadcastSocket() {
  if (m_pSocket == nullptr) return;
  ReleaseSocket();
  m_printerList->Clear();  // the table holds the list's rows, and there are none
}

void CConfigDlg::OnCancel() {
  if (m_pSocket != nullptr) ReleaseSocket();  // the result lists stay
  if (UpdateData(true)) accept();
}

void CConfigDlg::OnSysCommand(int command) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return;
  CAboutDlg about(this);
  about.exec();
}

void CConfigDlg::closeEvent(QCloseEvent* event) {
  event->ignore();  // OnCancel ends the dialog itself when the save exchange succeeds
  if (m_bBlocked) {
    m_bCloseDeferred = true;
    return;
  }
  OnCancel();
}

void CConfigDlg::RunBlocking(const std::function<void()>& work) {
  m_bBlocked = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);  // the window works: no input is taken
  RunBlockingCall(work);
  QApplication::restoreOverrideCursor();
  m_bBlocked = false;
  // Replies that came meanwhile are read once the handler has returned.
  if (m_pSocket) {
    QMetaObject::invokeMethod(m_pSocket.get(), &CBroadcastSocket::OnReceive, Qt::QueuedConnection);
  }
  if (m_bCloseDeferred) {
    m_bCloseDeferred = false;
    QMetaObject::invokeMethod(this, &CConfigDlg::OnCancel, Qt::QueuedConnection);
  }
}

void CConfigDlg::reject() { OnCancel(); }

bool CConfigDlg::eventFilter(QObject* watched, QEvent* event) {
  // Enter and Escape do nothing anywhere in the window: not even the default button. The
  // menu key and Shift+F10 open a control's menu (the platform may not make them a context
  // menu request of its own); the result list's requests open its menu.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget != nullptr && (widget == this || isAncestorOf(widget))) {
    if (IsEnterOrEscape(event)) return true;
    if (IsContextMenuKey(event)) {
      OpenMenuByKey(widget);
      return true;
    }
    if (TakeListMenuRequest(watched, event)) return true;
  }
  return QDialog::eventFilter(watched, event);
}
