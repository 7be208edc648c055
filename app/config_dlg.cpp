#include "app/config_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QValidator>

#include "app/about_dlg.h"
#include "app/blocking_call.h"
#include "app/dialog_font.h"
#include "app/dialog_units.h"
#include "app/message_box.h"
#include "app/text_socket.h"
#include "app/texts.h"
#include "common/code_page.h"
#include "common/debug_trace.h"
#include "controls/icon_resources.h"
#include "engine/printer_values.h"

namespace {

constexpr int DIALOG_WIDTH_DU = 327;
constexpr int DIALOG_HEIGHT_DU = 219;
const QColor GROUP_CAPTION_COLOR(16, 140, 231);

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

// Creates a control of the dialog at its place in dialog units.
template <typename Widget>
Widget* Place(QWidget* parent, const DialogUnits& units, const char* name, int x, int y, int width,
              int height) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(units.ToPixels(x, y, width, height));
  return widget;
}

QLabel* PlaceLabel(QWidget* parent, const DialogUnits& units, const char* name,
                   const CoreText& text, int x, int y, int width, int height,
                   Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = Place<QLabel>(parent, units, name, x, y, width, height);
  label->setText(QString::fromUtf8(text.english));
  label->setAlignment(alignment | Qt::AlignTop);
  return label;
}

CHoverButton* PlaceButton(QWidget* parent, const DialogUnits& units, const char* name,
                          const CoreText& text, int x, int y, int width, int height) {
  auto* button = Place<CHoverButton>(parent, units, name, x, y, width, height);
  button->setText(QString::fromUtf8(text.english));
  return button;
}

CXPGroupBox* PlaceGroup(QWidget* parent, const DialogUnits& units, const char* name,
                        const CoreText& text, int x, int y, int width, int height) {
  auto* group = Place<CXPGroupBox>(parent, units, name, x, y, width, height);
  group->setTitle(QString::fromUtf8(text.english));
  // A frame drawn behind the controls it surrounds, never in the way of the mouse.
  group->setAttribute(Qt::WA_TransparentForMouseEvents);
  return group;
}

// A part of a hardware address as the user types it: at most two hexadecimal digits,
// letters turned to upper case. Text that the program sets is not checked here; the data
// exchange validates it.
class MacPartValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*position*/) const override {
    if (input.size() > MAC_PART_CHARS) return Invalid;
    for (const QChar c : input) {
      if (!QStringLiteral("0123456789abcdefABCDEF").contains(c)) return Invalid;
    }
    input = input.toUpper();
    return Acceptable;
  }
};

// Sets a text only when it differs, so that a load of unchanged members neither moves the
// cursor nor reports a change.
void SetTextIfChanged(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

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

CConfigDlg::CConfigDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  m_strMac[0] = QStringLiteral("44");
  m_strMac[1] = QStringLiteral("A8");
  m_strMac[2] = QStringLiteral("C2");
  m_windowIcon = LoadIconResource(IDR_MAINFRAME);
  m_saveTimer = new QTimer(this);
  m_saveTimer->setSingleShot(true);
  connect(m_saveTimer, &QTimer::timeout, this, &CConfigDlg::OnTextSaveTime);
  setObjectName(QStringLiteral("102_config"));
  setFont(DialogFont(QStringLiteral("Arial"), 10));
  {
    const ApplicationFontWhileBuilding buildFont(font());
    CreateControls();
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

void CConfigDlg::CreateControls() {
  const DialogUnits du(font());
  setFixedSize(du.ToPixels(0, 0, DIALOG_WIDTH_DU, DIALOG_HEIGHT_DU).size());
  setWindowTitle(QString::fromUtf8(TEXT_MAIN_CAPTION.english));

  m_btnSearch = PlaceButton(this, du, "1003_search", TEXT_SEARCH, 223, 16, 92, 22);
  m_listResults = Place<QListView>(this, du, "1017_results", 8, 90, 77, 94);
  m_printerList = new CPrinterListModel(&m_search, this);
  m_listResults->setModel(m_printerList);
  connect(m_printerList, &QAbstractItemModel::modelReset, this,
          [this] { TraceListedRows("list", 0, m_printerList->rowCount() - 1); });
  connect(
      m_printerList, &QAbstractItemModel::rowsInserted, this,
      [this](const QModelIndex&, int first, int last) { TraceListedRows("listed", first, last); });
  // Every row is one line of a MAC address: laid out alike, tens of thousands stay quick.
  m_listResults->setUniformItemSizes(true);
  m_ipAddress = Place<CIpAddressField>(this, du, "1023_ip", 96, 84, 100, 11);
  m_ipMask = Place<CIpAddressField>(this, du, "1024_mask", 96, 109, 100, 11);
  m_ipGateway = Place<CIpAddressField>(this, du, "1025_gateway", 96, 135, 100, 11);
  m_editPort = Place<QLineEdit>(this, du, "1021_port", 121, 150, 40, 12);
  m_ipFirmware = Place<CIpAddressField>(this, du, "1044_firmware_ip", 241, 79, 76, 11);
  m_btnSave = PlaceButton(this, du, "1026_save", TEXT_SAVE, 8, 188, 78, 19);
  m_btnExit = PlaceButton(this, du, "1005_exit", TEXT_EXIT, 221, 188, 97, 19);
  for (int i = 0; i < MAC_PARTS; ++i) {
    const QByteArray name = "101" + QByteArray::number(i + 1) + "_mac" + QByteArray::number(i);
    m_editMac[i] = Place<QLineEdit>(this, du, name.constData(), 14 + 15 * i, 20, 14, 13);
    m_editMac[i]->setAlignment(Qt::AlignCenter);
    m_editMac[i]->setValidator(new MacPartValidator(m_editMac[i]));
    connect(m_editMac[i], &QLineEdit::textEdited, this, [this, i] { MacPartChanged(i); });
  }
  m_groupInfo = PlaceGroup(this, du, "1054_info_group", TEXT_INFO_GROUP, 3, 61, 208, 151);
  m_labelIp = PlaceLabel(this, du, "1029_ip_label", TEXT_IP_LABEL, 96, 74, 46, 8);
  m_labelMask = PlaceLabel(this, du, "1030_mask_label", TEXT_MASK_LABEL, 96, 99, 62, 8);
  m_labelGateway = PlaceLabel(this, du, "1031_gateway_label", TEXT_GATEWAY_LABEL, 96, 124, 37, 8);
  QLabel* labelPort = PlaceLabel(this, du, "none_port_label", TEXT_PORT_LABEL, 96, 151, 20, 8);
  m_checkDhcp = Place<QCheckBox>(this, du, "1028_dhcp", 88, 170, 116, 10);
  m_checkDhcp->setText(QString::fromUtf8(TEXT_DHCP.english));
  // The dialog's store of text replies stays hidden and empty: the table of found printers
  // holds every printer's answer.
  Place<QListWidget>(this, du, "1032_replies", 222, 172, 72, 12)->hide();
  for (int i = 0; i < 5; ++i) {
    m_comboSerial[i] = Place<QComboBox>(this, du, SERIAL_LISTS[i].name, 67, 132 + 16 * i, 48, 12);
    m_comboSerial[i]->hide();
    m_comboSerial[i]->setEnabled(false);
  }
  for (int i = 0; i < 5; ++i) {
    const QByteArray name = QByteArray("none_") + (SERIAL_LISTS[i].name + 5) + "_label";
    m_labelSerial[i] =
        PlaceLabel(this, du, name.constData(), SERIAL_LISTS[i].label, 10, 136 + 16 * i, 50, 8);
    m_labelSerial[i]->hide();
    m_labelSerial[i]->setEnabled(false);
  }
  m_groupFirmware = PlaceGroup(this, du, "1048_firmware_group", TEXT_FW_GROUP, 215, 61, 108, 117);
  m_editFirmwareFile = Place<QLineEdit>(this, du, "1038_firmware_file", 217, 133, 100, 12);
  m_editFirmwareFile->setReadOnly(true);
  m_btnFirmwareUpdate =
      PlaceButton(this, du, "1039_firmware_update", TEXT_FW_UPDATE, 220, 150, 98, 19);
  m_editTrace = Place<QPlainTextEdit>(this, du, "1040_trace", 211, 185, 103, 12);
  m_editTrace->hide();
  m_editTrace->setEnabled(false);
  m_btnOpenFirmware = PlaceButton(this, du, "1041_open_firmware", TEXT_OPEN_FW, 219, 100, 99, 19);
  m_labelFirmwareIp = PlaceLabel(this, du, "1049_firmware_ip_label", TEXT_FW_IP_LABEL, 220, 80, 17,
                                 8, Qt::AlignRight);
  m_labelFirmwareFile =
      PlaceLabel(this, du, "1051_firmware_file_label", TEXT_FW_FILE_LABEL, 220, 122, 96, 8);
  m_labelVersion =
      PlaceLabel(this, du, "1052_version_label", TEXT_VERSION_LABEL, 9, 75, 49, 8, Qt::AlignRight);
  m_editFwVersion = Place<QLineEdit>(this, du, "1046_version", 61, 74, 24, 12);
  m_editFwVersion->setAlignment(Qt::AlignCenter);
  m_editFwVersion->setEnabled(false);
  m_btnRead = PlaceButton(this, du, "1047_read", TEXT_READ, 126, 16, 90, 22);
  m_groupSearch = PlaceGroup(this, du, "1055_search_group", TEXT_SEARCH_GROUP, 3, 6, 320, 50);
  m_checkSearchByMac = Place<QCheckBox>(this, du, "1057_search_by_mac", 14, 41, 142, 8);
  m_checkSearchByMac->setText(QString::fromUtf8(TEXT_SEARCH_BY_MAC.english));
  auto* plainGroup = Place<QGroupBox>(this, du, "none_plain_group", 210, 178, 113, 34);
  plainGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_btnTestPrint = PlaceButton(this, du, "1027_test_print", TEXT_TEST_PRINT, 102, 188, 95, 19);

  for (QGroupBox* group :
       {static_cast<QGroupBox*>(m_groupInfo), static_cast<QGroupBox*>(m_groupFirmware),
        static_cast<QGroupBox*>(m_groupSearch), plainGroup}) {
    group->lower();  // frames paint behind the controls inside them
  }
  m_btnSearch->PreSubclassWindow(CHoverButton::TYPE_DEFAULT_PUSH);
  for (CHoverButton* button :
       {m_btnSave, m_btnExit, m_btnFirmwareUpdate, m_btnOpenFirmware, m_btnRead, m_btnTestPrint}) {
    button->PreSubclassWindow(CHoverButton::TYPE_PUSH);
  }
  connect(m_btnExit, &QPushButton::clicked, this, &CConfigDlg::OnCancel);
  connect(m_btnSearch, &QPushButton::clicked, this, &CConfigDlg::StartSearch);
  connect(m_btnRead, &QPushButton::clicked, this, &CConfigDlg::ReadByMac);
  connect(m_btnSave, &QPushButton::clicked, this, &CConfigDlg::SaveSettings);
  connect(m_btnOpenFirmware, &QPushButton::clicked, this, &CConfigDlg::ChooseFirmwareFile);
  connect(m_btnFirmwareUpdate, &QPushButton::clicked, this, &CConfigDlg::DownloadFirmware);
  connect(m_btnTestPrint, &QPushButton::clicked, this, &CConfigDlg::TestPrint);
  connect(m_checkDhcp, &QCheckBox::clicked, this, &CConfigDlg::DhcpToggled);
  connect(m_checkSearchByMac, &QCheckBox::clicked, this, &CConfigDlg::MacSearchToggled);
  // The operations select rows as SelectResultRow does, so this is the user's choice.
  connect(m_listResults->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!m_bSelectingRow) SelectionChanged();
  });

  // Names for screen readers where a control has no caption of its own.
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {m_labelIp, m_ipAddress},          {m_labelMask, m_ipMask},
      {m_labelGateway, m_ipGateway},     {labelPort, m_editPort},
      {m_labelFirmwareIp, m_ipFirmware}, {m_labelFirmwareFile, m_editFirmwareFile},
      {m_labelVersion, m_editFwVersion}};
  for (const auto& [label, control] : buddies) label->setBuddy(control);

  // The window's menu: Search at an address, then the about item after a separator.
  m_actSearchAtAddress = new QAction(QString::fromUtf8(TEXT_SEARCH_AT_ADDRESS_ITEM.english), this);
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
  setWindowIcon(m_windowIcon);  // the window's icon, also while minimised
  for (CIpAddressField* field : {m_ipAddress, m_ipMask, m_ipGateway, m_ipFirmware})
    field->ClearAddress();
  for (int i = 0; i < 5; ++i) {
    for (const char* item : SERIAL_LISTS[i].items)
      m_comboSerial[i]->addItem(QString::fromLatin1(item));
  }
  for (int i = 0; i < 5; ++i) m_comboSerial[i]->setCurrentIndex(SERIAL_LISTS[i].selected);
  m_printerList->Clear();

  for (QLineEdit* edit : m_editMac) edit->setEnabled(false);
  for (QWidget* control : std::initializer_list<QWidget*>{
           m_btnRead, m_btnFirmwareUpdate, m_ipAddress, m_ipMask, m_ipGateway, m_editPort}) {
    control->setEnabled(false);
  }
  m_checkDhcp->setEnabled(true);
  m_checkDhcp->hide();
  for (QWidget* control : std::initializer_list<QWidget*>{m_ipFirmware, m_btnOpenFirmware,
                                                          m_btnSave, m_btnTestPrint}) {
    control->setEnabled(false);
  }

  m_nCodePage = SystemCodePage();
  if (m_nCodePage == CODE_PAGE_KOREAN) ApplyKoreanCaptions();
  NameUncaptionedControls();
  ApplyMenuTexts();

  const int testPrintIcon =
      m_nCodePage == CODE_PAGE_KOREAN ? IDI_TEST_PRINT_KOREAN : IDI_TEST_PRINT;
  const std::pair<CHoverButton*, int> buttons[] = {{m_btnTestPrint, testPrintIcon},
                                                   {m_btnRead, IDI_READ},
                                                   {m_btnSearch, IDI_SEARCH},
                                                   {m_btnSave, IDI_SAVE},
                                                   {m_btnOpenFirmware, IDI_OPEN_FIRMWARE},
                                                   {m_btnFirmwareUpdate, IDI_FIRMWARE_UPDATE},
                                                   {m_btnExit, IDI_EXIT}};
  for (const auto& [button, icon] : buttons) {
    button->setFont(font());
    button->SetIcon(icon, 32, 32);
    button->SetFlat(false, true);
  }
  for (CXPGroupBox* group : {m_groupSearch, m_groupInfo, m_groupFirmware}) {
    group->SetCaptionTextColor(GROUP_CAPTION_COLOR).SetFontBold(true);
    if (group != m_groupSearch) group->SetCaptionAlignment(CXPGroupBox::ALIGN_CENTER);
  }
  m_btnSearch->setFocus();
  TraceStart();
}

void CConfigDlg::TraceStart() const {
  if (!DebugTraceEnabled()) return;
  QStringList mac;
  for (const QLineEdit* edit : m_editMac) mac << edit->text();
  const QString line = QStringLiteral("netvora window: started: MAC %1, port %2, font %3\n")
                           .arg(mac.join(QLatin1Char(' ')).trimmed(), m_editPort->text(),
                                QFontInfo(font()).family());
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

void CConfigDlg::ApplyKoreanCaptions() {
  const auto korean = [](const CoreText& text) { return QString::fromUtf8(text.korean); };
  setWindowTitle(korean(TEXT_MAIN_CAPTION));
  m_btnRead->setText(korean(TEXT_READ));
  m_btnSearch->setText(korean(TEXT_SEARCH));
  m_btnSave->setText(korean(TEXT_SAVE));
  m_btnOpenFirmware->setText(korean(TEXT_OPEN_FW));
  m_btnFirmwareUpdate->setText(korean(TEXT_FW_UPDATE));
  m_btnTestPrint->setText(korean(TEXT_TEST_PRINT));
  m_groupSearch->setTitle(korean(TEXT_SEARCH_GROUP));
  m_groupInfo->setTitle(korean(TEXT_INFO_GROUP));
  m_groupFirmware->setTitle(korean(TEXT_FW_GROUP));
  m_checkSearchByMac->setText(korean(TEXT_SEARCH_BY_MAC));
  m_checkDhcp->setText(korean(TEXT_DHCP));
  m_labelFirmwareFile->setText(korean(TEXT_FW_FILE_LABEL));
  m_btnExit->setText(korean(TEXT_EXIT));
}

void CConfigDlg::NameUncaptionedControls() {
  m_listResults->setAccessibleName(TextFor(TEXT_RESULTS_NAME, m_nCodePage));
  for (int i = 0; i < MAC_PARTS; ++i) {
    m_editMac[i]->setAccessibleName(TextFor(TEXT_MAC_PART_NAME, m_nCodePage).arg(i + 1));
  }
  const std::pair<const QLabel*, CIpAddressField*> fields[] = {{m_labelIp, m_ipAddress},
                                                               {m_labelMask, m_ipMask},
                                                               {m_labelGateway, m_ipGateway},
                                                               {m_labelFirmwareIp, m_ipFirmware}};
  for (const auto& [label, field] : fields) {
    field->SetAccessibleName(label->text().remove(QLatin1Char(':')).trimmed());
  }
}

void CConfigDlg::ApplyMenuTexts() {
  m_actSearchAtAddress->setText(TextFor(TEXT_SEARCH_AT_ADDRESS_ITEM, m_nCodePage));
  m_listMenu->ApplyTexts(m_nCodePage);
}

bool CConfigDlg::DoDataExchange(bool save) {
  if (save) return ReadControls(true);
  for (int i = 0; i < MAC_PARTS; ++i) SetTextIfChanged(m_editMac[i], m_strMac[i]);
  SetTextIfChanged(m_editPort, QString::number(m_nPort));
  m_checkDhcp->setCheckState(m_dhcpState);
  SetTextIfChanged(m_editFirmwareFile, m_strFirmwareFile);
  // The trace may hold a whole firmware image as text, which takes long to lay out.
  if (m_editTrace->toPlainText() != m_strTrace) m_editTrace->setPlainText(m_strTrace);
  SetTextIfChanged(m_editFwVersion, m_strFwVersion);
  m_checkSearchByMac->setCheckState(m_searchByMacState);
  return true;
}

bool CConfigDlg::ReadControls(bool validate) {
  for (int i = 0; i < MAC_PARTS; ++i) {
    if (m_editMac[i]->text().size() > MAC_PART_CHARS) {
      if (!validate) continue;  // the member keeps its part
      FailValidation(m_editMac[i],
                     TextFor(TEXT_VALIDATE_MAX_CHARS, m_nCodePage).arg(MAC_PART_CHARS));
      return false;
    }
    m_strMac[i] = m_editMac[i]->text();
  }
  const QString port = m_editPort->text().trimmed();
  bool isNumber = !port.isEmpty();
  for (const QChar c : port) isNumber = isNumber && c.isDigit() && c.unicode() < 128;
  // More digits than a port can have is out of range, however large.
  const unsigned long long value = !isNumber ? 0 : port.size() > 9 ? ~0ull : port.toULongLong();
  // The range is for a port the user sets; the port a printer already has stays as it is.
  const bool inRange = (value >= MIN_PRINT_PORT && value <= MAX_PRINT_PORT) ||
                       (isNumber && value == SelectedPrinterPort());
  if (validate && !isNumber) {
    FailValidation(m_editPort, TextFor(TEXT_VALIDATE_POSITIVE_INTEGER, m_nCodePage));
    return false;
  }
  if (validate && !inRange) {
    FailValidation(
        m_editPort,
        TextFor(TEXT_VALIDATE_RANGE, m_nCodePage).arg(MIN_PRINT_PORT).arg(MAX_PRINT_PORT));
    return false;
  }
  if (isNumber && value <= 0xFFFF) m_nPort = static_cast<uint32_t>(value);
  m_dhcpState = m_checkDhcp->checkState();
  m_strFirmwareFile = m_editFirmwareFile->text();
  m_strTrace = m_editTrace->toPlainText();
  m_strFwVersion = m_editFwVersion->text();
  m_searchByMacState = m_checkSearchByMac->checkState();
  return true;
}

unsigned long long CConfigDlg::SelectedPrinterPort() const {
  const long row = SelectedRow();
  // No printer has port 0 that a user could keep: an unselected window keeps none.
  return row < 0 ? ~0ull : Printers().Row(static_cast<size_t>(row)).Values().port;
}

void CConfigDlg::FailValidation(QLineEdit* control, const QString& message) {
  ShowMessageBox(this, message, QMessageBox::Warning);
  control->setFocus();
  control->selectAll();
}

void CConfigDlg::ReleaseSocket() {
  UpdateData(false);
  m_pSocket->Close();
  m_pSocket.reset();
  m_dhcpState = Qt::Unchecked;  // the check box keeps its state until the next load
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
