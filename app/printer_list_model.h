// CPrinterListModel: the result list's rows, one per printer of the last search's table of
// found printers (the engine's SearchSession, which the window owns), each shown as its MAC
// address with a tooltip and accessible description naming the interface it answered on.
// Every change to the table goes through the model, so the list never shows a row the table
// does not hold. User-interface thread only.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/search.h"

class CPrinterListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Shows the table of `search`, which must outlive the model.
  explicit CPrinterListModel(SearchSession* search, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Starts `session` in place of the last search (no rows yet), the rows' tooltips worded in
  // the language of `codePage` for its scope.
  void StartSearch(SearchSession session, int codePage);
  // Forgets every row.
  void Clear();
  // Lists the configuration printers a search found, ahead of the text rows.
  void ListConfigPrinters(ConfigSearchResult result, uint32_t now);
  // Gives a text reply to the session: the row of a printer listed by it, or -1.
  long AddTextReply(const TextReply& reply, uint32_t now);
  // Replaces row `row` by what its printer answered after a write; returns the row's new
  // position (a text row moves to the end).
  size_t Update(size_t row, const FoundPrinter& readBack);

  // The first row after `after`, wrapping around to the rows before it and `after` last,
  // whose MAC address or IP address contains `fragment` (letters in either case; a MAC's
  // separators may be left out or typed as '-' or ':'; a whole IP address matches only
  // itself). -1 when no row matches or `fragment` is empty.
  int FindNext(const QString& fragment, int after) const;

 private:
  const FoundPrinters& Table() const { return m_search->Found(); }
  // The tooltip of a printer that answered on interface `interfaceIndex`; may be empty.
  const QString& TipOf(uint32_t interfaceIndex) const;
  void WordTips(int codePage);

  SearchSession* m_search;
  // The rows the views were told of: the table's size, but for the moment inside a change.
  int m_nRows = 0;
  std::map<uint32_t, QString> m_rowTips;  // a row's tooltip, by the index of its interface
  QString m_directedOnlyTip;  // the tooltip of a row whose interface is not known, if directed
};
