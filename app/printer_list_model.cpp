#include "app/printer_list_model.h"

#include <utility>

#include "app/texts.h"
#include "common/ipv4_text.h"

namespace {

// A MAC address as Find compares it: its hexadecimal digits alone, in upper case.
QString MacDigits(const QString& text) {
  QString digits;
  digits.reserve(text.size());
  for (const QChar c : text) {
    if (c.isLetterOrNumber()) digits += c.toUpper();
  }
  return digits;
}

}  // namespace

CPrinterListModel::CPrinterListModel(SearchSession* search, QObject* parent)
    : QAbstractListModel(parent), m_search(search), m_nRows(static_cast<int>(Table().Size())) {}

int CPrinterListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_nRows;
}

QVariant CPrinterListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_nRows) return {};
  const FoundPrinter& printer = Table().Row(static_cast<size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(printer.MacText());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
      const QString& tip = TipOf(printer.interfaceIndex);
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
      return {};
  }
}

void CPrinterListModel::StartSearch(SearchSession session, int codePage) {
  beginResetModel();
  *m_search = std::move(session);
  WordTips(codePage);
  m_nRows = static_cast<int>(Table().Size());
  endResetModel();
}

void CPrinterListModel::Clear() {
  beginResetModel();
  m_search->Found().Clear();
  m_nRows = 0;
  endResetModel();
}

void CPrinterListModel::ListConfigPrinters(ConfigSearchResult result, uint32_t now) {
  // The configuration rows take the place of those listed before, ahead of the text rows.
  beginResetModel();
  m_search->ListConfigPrinters(std::move(result), now);
  m_nRows = static_cast<int>(Table().Size());
  endResetModel();
}

long CPrinterListModel::AddTextReply(const TextReply& reply, uint32_t now) {
  const long row = m_search->OnTextReply(reply, now);
  // A new printer is listed at the end; the views hear of it with the table already grown,
  // which rowCount hides from them until they are told.
  if (row >= 0) {
    beginInsertRows(QModelIndex(), m_nRows, m_nRows);
    m_nRows = static_cast<int>(Table().Size());
    endInsertRows();
  }
  return row;
}

size_t CPrinterListModel::Update(size_t row, const FoundPrinter& readBack) {
  const size_t moved = m_search->Found().Update(row, readBack);
  if (moved != row) {
    // The text row's printer answered last: its row moves to the end.
    beginMoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row), QModelIndex(),
                  m_nRows);
    endMoveRows();
  }
  const QModelIndex changed = index(static_cast<int>(moved));
  emit dataChanged(changed, changed);
  return moved;
}

int CPrinterListModel::FindNext(const QString& fragment, int after) const {
  const QString wanted = fragment.trimmed();
  if (wanted.isEmpty() || m_nRows == 0) return -1;
  const QString wantedDigits = MacDigits(wanted);
  // An address's dots count: "10.0.1" is part of an IP address, never of a MAC address.
  const bool mayBeMac = !wanted.contains(QLatin1Char('.')) && !wantedDigits.isEmpty();
  // A whole address is that printer's, not also one that begins with it (".2" of ".21").
  const bool wholeAddress = wanted.count(QLatin1Char('.')) == 3;
  const int start = after < 0 || after >= m_nRows ? -1 : after;
  for (int step = 1; step <= m_nRows; ++step) {
    const int row = (start + step) % m_nRows;
    const FoundPrinter& printer = Table().Row(static_cast<size_t>(row));
    if (mayBeMac && MacDigits(QString::fromStdString(printer.MacText())).contains(wantedDigits)) {
      return row;
    }
    const QString ip = QString::fromStdString(FormatIpv4(printer.Values().ip));
    if (wholeAddress ? ip == wanted : ip.contains(wanted)) return row;
  }
  return -1;
}

const QString& CPrinterListModel::TipOf(uint32_t interfaceIndex) const {
  const auto tip = m_rowTips.find(interfaceIndex);
  return tip != m_rowTips.end() ? tip->second : m_directedOnlyTip;
}

void CPrinterListModel::WordTips(int codePage) {
  // The way a printer answered: the interface, and the address asked when the search was
  // directed rather than broadcast. Worded once per interface, not once per row, so that a
  // flood of answers costs a lookup each.
  const SendScope& scope = m_search->Scope();
  QString asked;
  for (uint32_t address : scope.directed) {
    asked += (asked.isEmpty() ? "" : ", ") + QString::fromStdString(FormatIpv4(address));
  }
  m_rowTips.clear();
  for (const NetInterface& via : scope.all) {
    const QString name = QString::fromStdString(via.name);
    const QString address = QString::fromStdString(FormatIpv4(via.address));
    m_rowTips[via.index] = asked.isEmpty()
                               ? TextFor(TEXT_ROW_INTERFACE, codePage).arg(name, address)
                               : TextFor(TEXT_ROW_DIRECTED, codePage).arg(name, address, asked);
  }
  m_directedOnlyTip =
      asked.isEmpty() ? QString() : TextFor(TEXT_ROW_DIRECTED_ONLY, codePage).arg(asked);
}
