// CProgressDlg: the small status window of searches, saves and firmware downloads. It does
// no work and decides nothing itself: once a second it asks the search or the save it
// watches (the engine's session, through the main window) how far it is, and shows that.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>

#include "controls/hover_button.h"

constexpr int MODE_SEARCHING = 0;
constexpr int MODE_SAVING = 1;
constexpr int MODE_FIRMWARE_DONE = 3;

constexpr int STATUS_TIMER_PERIOD_MS = 1000;

// How the search or save that a status dialog watches stands.
enum class StatusState {
  kWorking,    // it goes on
  kSucceeded,  // a search that settled with printers; a save the printer shows
  kFailed,     // a search that settled with none; a save that did not store the settings
};

class CProgressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CProgressDlg(QWidget* parent = nullptr);
  ~CProgressDlg() override;

  // Sets what the dialog shows and watches (MODE_*). Must be called before the window is
  // first shown: false, changing nothing, once it has been shown or for an unknown mode.
  [[nodiscard]] bool SetMode(int mode);
  // What the dialog asks at every tick (MODE_SEARCHING, MODE_SAVING); before the first.
  void Watch(std::function<StatusState()> state) { m_watch = std::move(state); }
  // Shows the dialog modeless (searches): it ends itself and is released afterwards.
  void ShowModeless();

  // One timer tick: asks how the work it watches stands.
  void OnTimer();

  bool TimerRunning() const { return m_nTimerId != 0; }
  bool BusyCursorShown() const { return m_bBusy; }
  QString StatusText() const { return m_staticText->text(); }
  CHoverButton* OkButton() const { return m_btnOK; }

 protected:
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void done(int result) override;

 private:
  void OnInitDialog();
  void ShowTexts(const QString& line, const QString& caption);
  void StopTimer();
  void BeginBusyCursor();
  void EndBusyCursor();

  int m_nCodePage = 0;
  QString m_strMessage;
  QLabel* m_staticText;
  int m_nMode = MODE_SEARCHING;
  std::function<StatusState()> m_watch;
  CHoverButton* m_btnOK;
  int m_nTimerId = 0;
  bool m_bInitialised = false;
  bool m_bModeless = false;
  bool m_bBusy = false;
};
