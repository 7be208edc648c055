/*
 * Asks for one address in a modal dialog and checks it before accepting. accept refuses a blank
 * field, or an address that CheckPeerAddress does not rate usable, through Refuse, which warns and
 * puts the focus back in the field's first part. Only an address that passes both checks reaches
 * m_nAddress.
 */
#include "app/address_search_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/message_box.h"
#include "app/texts.h"
#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"

CAddressSearchDlg::CAddressSearchDlg(QWidget* parent, int codePage)
    : QDialog(parent), m_nCodePage(codePage) {
  setObjectName(QStringLiteral("address_search_dialog"));
  setWindowTitle(TextFor(TEXT_SEARCH_AT_ADDRESS_CAPTION, codePage));
  auto* prompt = new QLabel(TextFor(TEXT_SEARCH_AT_ADDRESS_PROMPT, codePage), this);
  prompt->setObjectName(QStringLiteral("address_search_prompt"));
  prompt->setWordWrap(true);
  auto* label = new QLabel(TextFor(TEXT_SEARCH_AT_ADDRESS_LABEL, codePage), this);
  m_ipAddress = new CIpAddressField(this);
  m_ipAddress->setObjectName(QStringLiteral("address_search_ip"));
  m_ipAddress->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000")) *
                               3 / 2);
  label->setBuddy(m_ipAddress);
  m_ipAddress->SetAccessibleName(TextFor(TEXT_SEARCH_AT_ADDRESS_NAME, codePage));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* search =
      buttons->addButton(TextFor(TEXT_SEARCH, codePage), QDialogButtonBox::AcceptRole);
  search->setObjectName(QStringLiteral("address_search_ok"));
  search->setDefault(true);
  QPushButton* cancel = buttons->addButton(TextFor(TEXT_SEARCH_AT_ADDRESS_CANCEL, codePage),
                                           QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("address_search_cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CAddressSearchDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(m_ipAddress, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The word-wrapped prompt takes its line width from the dialog, which is kept at least 60
  // average characters of the prompt's font wide.
  setMinimumWidth(prompt->fontMetrics().averageCharWidth() * 60);
  m_ipAddress->SetFieldFocus(0);
}

void CAddressSearchDlg::accept() {
  // A blank field is refused before GetAddress, which would read its empty parts as 0.
  if (m_ipAddress->IsBlank()) {
    Refuse(TextFor(TEXT_TYPE_IP_ADDRESS, m_nCodePage));
    return;
  }
  uint32_t address = 0;
  m_ipAddress->GetAddress(&address);  // an empty part reads as 0
  if (CheckPeerAddress(address) != AddressRule::kUsable) {
    Refuse(TextFor(TEXT_SEARCH_ADDRESS_UNUSABLE, m_nCodePage)
               .arg(QString::fromStdString(FormatIpv4(HostToNetwork32(address)))));
    return;
  }
  // Stored only here, so Address() stays 0 for a refused or cancelled dialog.
  m_nAddress = address;
  QDialog::accept();
}

// Refuse does not close the dialog: accept returns after it without calling QDialog::accept.
void CAddressSearchDlg::Refuse(const QString& message) {
  ShowMessageBox(this, message, QMessageBox::Warning);
  m_ipAddress->SetFieldFocus(0);
}
