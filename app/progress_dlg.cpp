/*
 * Runs the status window, built at a fixed size in dialog units. On its first show, showEvent
 * calls OnInitDialog, which centres it and sets the texts and OK button for the mode. In the
 * searching and saving modes, a one-second timer then asks m_watch how the work stands and
 * rewrites the texts, cursor and button. A search that succeeds closes the dialog, and one that
 * fails shows a nothing-found notice with OK. A save shows either a confirmation or a timed-out
 * text. The wait cursor is an application-wide override kept in step by m_bBusy, and a modeless
 * dialog deletes itself once it is done with its timer stopped.
 */
#include "app/progress_dlg.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>

#include "app/dialog_units.h"
#include "app/texts.h"
#include "common/code_page.h"
#include "controls/icon_resources.h"

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("136_status"));
  const DialogUnits du(font());
  // The size comes from dialog units converted through the dialog's font, so a larger font gives a
  // larger window.
  setFixedSize(du.ToPixels(0, 0, 238, 74).size());
  m_staticText = new QLabel(QStringLiteral("Static"), this);
  m_staticText->setObjectName(QStringLiteral("1056_status_text"));
  m_staticText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_staticText->setGeometry(du.ToPixels(15, 13, 210, 19));
  m_btnOK = new CHoverButton(this);
  m_btnOK->setObjectName(QStringLiteral("1_ok"));
  m_btnOK->setText(QStringLiteral("OK"));
  m_btnOK->setGeometry(du.ToPixels(85, 42, 65, 18));
  m_btnOK->PreSubclassWindow(CHoverButton::TYPE_DEFAULT_PUSH);
  connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

CProgressDlg::~CProgressDlg() { EndBusyCursor(); }

bool CProgressDlg::SetMode(int mode) {
  const bool known = mode == MODE_SEARCHING || mode == MODE_SAVING || mode == MODE_FIRMWARE_DONE;
  if (!known || m_bInitialised) return false;
  m_nMode = mode;
  return true;
}

void CProgressDlg::ShowModeless() {
  m_bModeless = true;
  show();
}

void CProgressDlg::showEvent(QShowEvent* event) {
  if (!m_bInitialised) OnInitDialog();
  QDialog::showEvent(event);
}

void CProgressDlg::OnInitDialog() {
  m_bInitialised = true;
  // Centred in the work area of the screen that holds the main window.
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : this;
  if (const QScreen* screen = owner->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  m_nCodePage = SystemCodePage();
  m_btnOK->setFont(font());
  m_btnOK->SetIcon(IDI_READ, 32, 32);
  m_btnOK->SetFlat(false, true);
  switch (m_nMode) {
    case MODE_SEARCHING:
      ShowTexts(TextFor(TEXT_SEARCHING_LINE, m_nCodePage),
                TextFor(TEXT_SEARCHING_CAPTION, m_nCodePage));
      // Only the two watching modes start a timer. MODE_FIRMWARE_DONE has none, and shows its OK
      // button at once.
      m_nTimerId = startTimer(STATUS_TIMER_PERIOD_MS);
      m_btnOK->hide();
      break;
    case MODE_SAVING:
      ShowTexts(TextFor(TEXT_SAVING_LINE, m_nCodePage), TextFor(TEXT_SAVING_CAPTION, m_nCodePage));
      m_nTimerId = startTimer(STATUS_TIMER_PERIOD_MS);
      m_btnOK->hide();
      break;
    case MODE_FIRMWARE_DONE:
      ShowTexts(TextFor(TEXT_FIRMWARE_DONE_LINE, m_nCodePage),
                TextFor(TEXT_FIRMWARE_DONE_CAPTION, m_nCodePage));
      m_btnOK->show();
      break;
    default:
      break;
  }
  // Every mode takes the wait cursor here, MODE_FIRMWARE_DONE included. The cursor is given back
  // only by a tick that finds the work settled, or by the destructor.
  BeginBusyCursor();
}

void CProgressDlg::ShowTexts(const QString& line, const QString& caption) {
  m_strMessage = line;
  setWindowTitle(caption);
  m_staticText->setText(m_strMessage);
  // The user-interface thread may be about to block: show the texts now.
  if (isVisible()) repaint();
}

void CProgressDlg::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_nTimerId) {
    OnTimer();
    return;
  }
  QDialog::timerEvent(event);
}

void CProgressDlg::OnTimer() {
  // With no watcher set, every tick reads as still working, so the dialog keeps waiting.
  const StatusState state = m_watch ? m_watch() : StatusState::kWorking;
  if (m_nMode == MODE_SEARCHING) {
    if (state == StatusState::kWorking) {
      BeginBusyCursor();
      if (isVisible()) repaint();
      return;
    }
    ShowTexts(TextFor(TEXT_SEARCH_SETTLED_LINE, m_nCodePage),
              TextFor(TEXT_SEARCH_SETTLED_CAPTION, m_nCodePage));
    StopTimer();
    EndBusyCursor();
    // StopTimer has already run, so done() sees m_nTimerId as 0 and a modeless dialog queues its
    // own deletion.
    if (state == StatusState::kSucceeded) {
      done(QDialog::Accepted);
      return;
    }
    ShowTexts(TextFor(TEXT_NOTHING_FOUND_LINE, m_nCodePage),
              TextFor(TEXT_NOTHING_FOUND_CAPTION, m_nCodePage));
    m_btnOK->setText(TextFor(TEXT_NOTHING_FOUND_OK, m_nCodePage));
    m_btnOK->show();
    if (m_bModeless && !isVisible()) deleteLater();  // closed early: nobody will see it
  } else if (m_nMode == MODE_SAVING) {
    if (state == StatusState::kWorking) {
      BeginBusyCursor();
      return;
    }
    StopTimer();
    EndBusyCursor();
    if (state == StatusState::kSucceeded) {
      ShowTexts(TextFor(TEXT_SAVE_CONFIRMED_LINE, m_nCodePage),
                TextFor(TEXT_SAVE_CONFIRMED_CAPTION, m_nCodePage));
      m_btnOK->show();
      return;
    }
    ShowTexts(TextFor(TEXT_SAVE_TIMED_OUT_LINE, m_nCodePage),
              TextFor(TEXT_SAVE_TIMED_OUT_CAPTION, m_nCodePage));
  }
}

void CProgressDlg::done(int result) {
  QDialog::done(result);
  // A modeless dialog is released once it is hidden and its timer has stopped.
  if (m_bModeless && m_nTimerId == 0) deleteLater();
}

void CProgressDlg::StopTimer() {
  // The id is zeroed even when no timer ran, so repeated calls are harmless, and 0 keeps meaning
  // that no timer is running.
  if (m_nTimerId != 0) killTimer(m_nTimerId);
  m_nTimerId = 0;
}

// The wait cursor is shown once per dialog however often a tick asks for it again, and
// always taken back when the dialog ends.
void CProgressDlg::BeginBusyCursor() {
  if (m_bBusy) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_bBusy = true;
}

void CProgressDlg::EndBusyCursor() {
  if (!m_bBusy) return;
  QApplication::restoreOverrideCursor();
  m_bBusy = false;
}
