// The result list's model shown by a real list view on the offscreen platform, without a
// network: rows come, change, move and go with the table of found printers; Find matches
// part of a MAC or an IP address and wraps around; typing in the list jumps by the rows'
// text.
#include "app/printer_list_model.h"

#include <QListView>
#include <QtTest>
#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "common/ipv4_text.h"
#include "textproto/text_message.h"

namespace {

FoundPrinter Config(uint8_t last, const char* ip) {
  PrinterInfo record{};
  record.mac[0] = 0x02;
  record.mac[5] = last;
  (void)ParseIpv4(ip, &record.ipAddress);
  return ConfigPrinter(record, 0);
}

TextReply Reply(const char* macDigits, const char* ip, uint16_t port = 9100) {
  uint32_t address = 0;
  (void)ParseIpv4(ip, &address);
  return {
      BuildTextInfo(TextSettings{macDigits, NetworkToHost32(address), 0xFFFFFF00, 0, port, false},
                    "2.05", 1),
      0, 0};
}

// A session as a search leaves it: two configuration printers, then two text printers.
struct ListedSearch {
  ListedSearch() {
    view.setModel(&model);
    view.show();
    ConfigSearchResult configs;
    configs.ran = true;
    configs.rows = {Config(0x01, "198.51.100.21"), Config(0x02, "198.51.100.2")};
    model.ListConfigPrinters(std::move(configs), 0);
    (void)model.AddTextReply(Reply("44A8C2000A01", "192.0.2.21"), 0);
    (void)model.AddTextReply(Reply("44A8C2000A02", "192.0.2.7"), 0);
  }
  QStringList Shown() const {
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
      rows << view.model()->index(row, 0).data().toString();
    }
    return rows;
  }
  SearchSession search{SendScope(), std::nullopt, 0};
  CPrinterListModel model{&search};
  QListView view;
};

}  // namespace

class PrinterListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void theListShowsTheTableRowForRow();
  void aWrittenTextRowMovesToTheEndWithItsSelection();
  void findMatchesPartOfAMacOrAnIpAddressAndWraps_data();
  void findMatchesPartOfAMacOrAnIpAddressAndWraps();
  void typingInTheListJumpsByTheRowsText();
};

void PrinterListModelTest::theListShowsTheTableRowForRow() {
  ListedSearch listed;
  QCOMPARE(listed.Shown(), (QStringList{"02:00:00:00:00:01", "02:00:00:00:00:02",
                                        "44:A8:C2:00:0A:01", "44:A8:C2:00:0A:02"}));
  // A printer that answers again is not listed twice.
  QCOMPARE(listed.model.AddTextReply(Reply("44a8c2000a01", "192.0.2.21"), 0), -1L);
  QCOMPARE(listed.view.model()->rowCount(), 4);
  // A new configuration search takes the configuration rows' place, ahead of the text rows.
  ConfigSearchResult again;
  again.ran = true;
  again.rows = {Config(0x03, "198.51.100.3")};
  listed.model.ListConfigPrinters(std::move(again), 0);
  QCOMPARE(listed.Shown(),
           (QStringList{"02:00:00:00:00:03", "44:A8:C2:00:0A:01", "44:A8:C2:00:0A:02"}));
  listed.view.setCurrentIndex(listed.model.index(1));
  listed.model.Clear();
  QCOMPARE(listed.view.model()->rowCount(), 0);
  QVERIFY(!listed.view.currentIndex().isValid());
  QVERIFY(listed.search.Found().Empty());
}

void PrinterListModelTest::aWrittenTextRowMovesToTheEndWithItsSelection() {
  ListedSearch listed;
  listed.view.setCurrentIndex(listed.model.index(2));
  const FoundPrinter readBack = TextPrinter(Reply("44A8C2000A01", "192.0.2.99", 9400).message, 0);
  QCOMPARE(listed.model.Update(2, readBack), size_t(3));
  QCOMPARE(listed.Shown(), (QStringList{"02:00:00:00:00:01", "02:00:00:00:00:02",
                                        "44:A8:C2:00:0A:02", "44:A8:C2:00:0A:01"}));
  QCOMPARE(listed.view.currentIndex().row(), 3);  // the selection followed its printer
  QCOMPARE(listed.search.Found().Row(3).Values().port, 9400);
  // A configuration row keeps its place.
  QCOMPARE(listed.model.Update(0, Config(0x01, "198.51.100.40")), size_t(0));
  QCOMPARE(FormatIpv4(listed.search.Found().Row(0).Values().ip), std::string("198.51.100.40"));
}

void PrinterListModelTest::findMatchesPartOfAMacOrAnIpAddressAndWraps_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("after");
  QTest::addColumn<int>("found");
  // Rows: 0 02:00:00:00:00:01 198.51.100.21, 1 02:00:00:00:00:02 198.51.100.2,
  // 2 44:A8:C2:00:0A:01 192.0.2.21, 3 44:A8:C2:00:0A:02 192.0.2.7.
  QTest::newRow("an IP address's end, from the top") << "2.21" << -1 << 2;
  QTest::newRow("a whole IP address, not one it begins") << "198.51.100.2" << -1 << 1;
  QTest::newRow("the next after the selected row") << ".21" << 0 << 2;
  QTest::newRow("wrapping around to the top") << ".21" << 2 << 0;
  QTest::newRow("the selected row itself last") << "192.0.2.7" << 3 << 3;
  QTest::newRow("a MAC's part with its colons") << "00:02" << -1 << 1;
  QTest::newRow("a MAC's part without separators") << "a8c2000a02" << 0 << 3;
  QTest::newRow("a MAC's part with dashes") << "0A-01" << -1 << 2;
  QTest::newRow("nothing has it") << "10.9" << 1 << -1;
  QTest::newRow("not hexadecimal") << "zz" << -1 << -1;
  QTest::newRow("blank") << "  " << -1 << -1;
}

void PrinterListModelTest::findMatchesPartOfAMacOrAnIpAddressAndWraps() {
  QFETCH(QString, text);
  QFETCH(int, after);
  QFETCH(int, found);
  ListedSearch listed;
  QCOMPARE(listed.model.FindNext(text, after), found);
}

void PrinterListModelTest::typingInTheListJumpsByTheRowsText() {
  ListedSearch listed;
  listed.view.setFocus();
  // The whole text, not its first character: "0" and "02:..." find row 0 first.
  QTest::keyClicks(&listed.view, QStringLiteral("02:00:00:00:00:02"));
  QCOMPARE(listed.view.currentIndex().row(), 1);
}

QTEST_MAIN(PrinterListModelTest)
#include "printer_list_model_test.moc"
