// The custom controls as real widgets on the offscreen platform.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "controls/hover_button.h"
#include "controls/icon_resources.h"
#include "controls/ip_address_field.h"
#include "controls/xp_group_box.h"

// QtTest runs each private slot as a test case in declaration order, and a slot ending in _data
// supplies the rows for the slot of the same name without it; moc must see this class, hence the
// include of controls_test.moc at the end.
class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void hoverButtonTakesOverTheTemplateType_data();
  void hoverButtonTakesOverTheTemplateType();
  void defaultButtonKeepsEnterAndItsBlackFrame();
  void pressedButtonShiftsIconAndCaptionAndSinks();
  void iconPlacementFollowsTheCaption();
  void setIconReplacesTheIconsHeld();
  void checkBoxModeTogglesAndStillNotifies();
  void disabledButtonHandsTheFocusOn();
  void flatModeTracksTheMouseUntilItLeaves();
  void groupBoxPlacesItsCaptionByAlignment_data();
  void groupBoxPlacesItsCaptionByAlignment();
  void boxedStylePutsTheCaptionAboveTheBody();
  void groupBoxWithoutCaptionHasNoGap();
  void groupBoxSettersChainAndKeepTheFace();
  void groupBoxTakesItsCaptionOnceFromTheTitle();
  void ipFieldReadsPartsAsOctets();
  void ipFieldTakesAnAddressAsItIsTyped_data();
  void ipFieldTakesAnAddressAsItIsTyped();
  void ipFieldTakesAPastedAddressInAnyPart();
};

namespace {

// The image is filled with magenta before the widget paints, so any pixel the widget leaves
// untouched reads as magenta rather than as leftover memory.
QImage Render(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  widget->render(&image);
  return image;
}

}  // namespace

// PriorType maps the default push button back to 0 and keeps the check box types 2 and 3; 0x51
// gives the same results as the default push button row, the type 1 in its low bits alone
// deciding.
void ControlsTest::hoverButtonTakesOverTheTemplateType_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("priorType");
  QTest::addColumn<bool>("checkBoxMode");
  QTest::addColumn<bool>("isDefault");
  QTest::newRow("push button") << 0 << 0 << false << false;
  QTest::newRow("default push button") << 1 << 0 << false << true;
  QTest::newRow("check box") << 2 << 2 << true << false;
  QTest::newRow("automatic check box") << 3 << 3 << true << false;
  QTest::newRow("style bits above the type are ignored") << 0x51 << 0 << false << true;
}

void ControlsTest::hoverButtonTakesOverTheTemplateType() {
  QFETCH(int, type);
  QFETCH(int, priorType);
  QFETCH(bool, checkBoxMode);
  QFETCH(bool, isDefault);
  CHoverButton button;
  QCOMPARE(button.PriorType(), 15);
  QVERIFY(button.IsFlat());
  button.PreSubclassWindow(type);
  QCOMPARE(button.PriorType(), priorType);
  QCOMPARE(button.IsCheckBoxMode(), checkBoxMode);
  QCOMPARE(button.isDefault(), isDefault);
}

// Neither button is auto-default and the focus sits on other, so the Return key can click search
// only because PreSubclassWindow made it the default button.
void ControlsTest::defaultButtonKeepsEnterAndItsBlackFrame() {
  QDialog dialog;
  auto* other = new CHoverButton(&dialog);
  auto* search = new CHoverButton(&dialog);
  other->setAutoDefault(false);
  search->setAutoDefault(false);
  search->PreSubclassWindow(CHoverButton::TYPE_DEFAULT_PUSH);
  for (CHoverButton* button : {other, search}) {
    button->setText(QStringLiteral("Search"));
    button->resize(120, 40);
    button->SetFlat(false);
  }
  QVBoxLayout layout(&dialog);
  layout.addWidget(other);
  layout.addWidget(search);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  other->setFocus();
  QSignalSpy clicked(search, &QPushButton::clicked);
  QTest::keyClick(&dialog, Qt::Key_Return);
  QCOMPARE(clicked.count(), 1);

  // With no focus on either button, a black top-left pixel comes from being the default alone;
  // turning search back into a plain push button removes both the default and the black frame.
  other->clearFocus();
  QCOMPARE(QColor(Render(search).pixel(0, 0)), QColor(Qt::black));
  QVERIFY(QColor(Render(other).pixel(0, 0)) != QColor(Qt::black));
  search->SetButtonStyle(CHoverButton::TYPE_PUSH);
  QVERIFY(!search->isDefault());
  QVERIFY(QColor(Render(search).pixel(0, 0)) != QColor(Qt::black));
}

// Pressing moves icon and caption one pixel right and down, and the corner turns from the
// palette's Light colour to its Dark one, the sunken edge.
void ControlsTest::pressedButtonShiftsIconAndCaptionAndSinks() {
  CHoverButton button;
  button.resize(120, 40);
  button.setText(QStringLiteral("Save"));
  button.SetIcon(IDI_SAVE, 32, 32);
  button.SetFlat(false);
  const QRect icon = button.IconRect();
  const QRect caption = button.CaptionRect();
  const QColor raisedCorner = Render(&button).pixel(0, 0);
  button.setDown(true);
  QCOMPARE(button.IconRect(), icon.translated(1, 1));
  QCOMPARE(button.CaptionRect(), caption.translated(1, 1));
  const QImage pressed = Render(&button);
  QCOMPARE(pressed.pixel(0, 0), button.palette().color(QPalette::Dark).rgb());
  QCOMPARE(raisedCorner.rgb(), button.palette().color(QPalette::Light).rgb());
}

void ControlsTest::iconPlacementFollowsTheCaption() {
  CHoverButton button;
  button.resize(120, 40);
  button.SetIcon(IDI_EXIT, 32, 32);
  // Without a caption the icon is centred: x (120 - 32) / 2 = 44, y (40 - 32) / 2 = 4.
  QCOMPARE(button.IconRect(), QRect((120 - 32) / 2, (40 - 32) / 2, 32, 32));  // no caption
  button.setText(QStringLiteral("Exit"));
  QCOMPARE(button.IconRect(), QRect(3, 4, 32, 32));
  const QRect caption = button.CaptionRect();
  // With a caption the icon sits at x 3 and the caption centres in what is left, from 35 to 120:
  // 35 + 85 / 2 = 77. QRect::center rounds down over an even width, so a caption of even width
  // reports 76.
  const int areaLeft = 3 + 32;
  QCOMPARE(caption.center().x(),
           areaLeft + (120 - areaLeft) / 2 - (caption.width() % 2 == 0 ? 1 : 0));
  QCOMPARE(caption.top(), (40 - caption.height()) / 2);

  // A caption too wide for one line wraps, so its rectangle grows taller than one line of the
  // button's font.
  button.setText(QStringLiteral("A caption long enough to wrap onto a second line"));
  QVERIFY(button.CaptionRect().height() > QFontMetrics(button.font()).height());
}

void ControlsTest::setIconReplacesTheIconsHeld() {
  CHoverButton button;
  button.SetIcon(IDI_SEARCH, 32, 32);
  QVERIFY(!button.Icon(CHoverButton::ICON_IN).isNull());
  const qint64 searchKey = button.Icon(CHoverButton::ICON_IN).cacheKey();
  button.SetIcon(IDI_SEARCH_BUSY, 32, 32);
  QVERIFY(button.Icon(CHoverButton::ICON_IN).cacheKey() != searchKey);
  QVERIFY(button.Icon(CHoverButton::ICON_OUT).isNull());
  // Other entries are taken only when the first one loads.
  button.SetIcon(9999, 32, 32, IDI_SAVE, 32, 32);
  // The failed load also drops the icons the previous call had set, and with no icon there is no
  // icon rectangle.
  QVERIFY(button.Icon(CHoverButton::ICON_IN).isNull());
  QVERIFY(button.Icon(CHoverButton::ICON_OUT).isNull());
  QVERIFY(button.IconRect().isNull());
}

void ControlsTest::checkBoxModeTogglesAndStillNotifies() {
  CHoverButton button;
  button.PreSubclassWindow(CHoverButton::TYPE_AUTO_CHECKBOX);
  button.resize(100, 30);
  QSignalSpy clicked(&button, &QPushButton::clicked);
  QTest::mouseClick(&button, Qt::LeftButton);
  QVERIFY(button.IsChecked());
  QTest::mouseClick(&button, Qt::LeftButton);
  QVERIFY(!button.IsChecked());
  QCOMPARE(clicked.count(), 2);
}

void ControlsTest::disabledButtonHandsTheFocusOn() {
  QDialog dialog;
  QVBoxLayout layout(&dialog);
  auto* first = new CHoverButton(&dialog);
  auto* second = new CHoverButton(&dialog);
  layout.addWidget(first);
  layout.addWidget(second);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  dialog.activateWindow();
  first->setFocus();
  // QTRY_VERIFY polls until its timeout, as focus changes can arrive through the event loop after
  // setFocus returns; disabling the focused button must then pass the focus to the next button in
  // the dialog.
  QTRY_VERIFY(first->hasFocus());
  first->setEnabled(false);
  QTRY_VERIFY(second->hasFocus());
}

void ControlsTest::flatModeTracksTheMouseUntilItLeaves() {
  QWidget window;
  auto* button = new CHoverButton(&window);
  button->setGeometry(10, 10, 100, 30);
  window.resize(200, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  // A raised button ignores the mouse; a flat one marks itself as hovered and starts its hover
  // timer. PollHover is that timer's tick called directly: a point inside keeps the hover, one
  // past the 100-pixel width ends it and stops the timer.
  button->SetFlat(false);
  QTest::mouseMove(button, QPoint(50, 15));
  QVERIFY(!button->IsMouseOver());  // only flat buttons track the mouse

  button->SetFlat(true);
  QTest::mouseMove(button, QPoint(40, 15));
  QVERIFY(button->IsMouseOver());
  QVERIFY(button->HoverTimerRunning());
  button->PollHover(QPoint(50, 15));
  QVERIFY(button->IsMouseOver());
  button->PollHover(QPoint(150, 15));  // a poll tick that finds the cursor outside
  QVERIFY(!button->IsMouseOver());
  QVERIFY(!button->HoverTimerRunning());
}

// Alignments outside 0 to 2, such as 3 and -1, fall back to left.
void ControlsTest::groupBoxPlacesItsCaptionByAlignment_data() {
  QTest::addColumn<int>("alignment");
  QTest::addColumn<int>("expected");  // 0 left, 1 centred, 2 right
  QTest::newRow("left") << 0 << 0;
  QTest::newRow("centred") << 1 << 1;
  QTest::newRow("right") << 2 << 2;
  QTest::newRow("3 aligns left") << 3 << 0;
  QTest::newRow("-1 aligns left") << -1 << 0;
}

void ControlsTest::groupBoxPlacesItsCaptionByAlignment() {
  QFETCH(int, alignment);
  QFETCH(int, expected);
  CXPGroupBox box;
  box.resize(300, 120);
  box.SetCaptionText(QStringLiteral("F/W Update"));
  box.SetCaptionAlignment(alignment);
  QCOMPARE(box.CaptionAlignment(), expected);
  // The caption is the text padded by a space on each side, one pixel below the top. Inside the
  // box shrunk by one pixel, a left caption starts 10 pixels in at 11, a right one ends 10 pixels
  // before 299, and a centred one splits the rest: for a width of 80, 1 + (298 - 80) / 2 = 110.
  // The frame's top edge runs through the caption's middle.
  const QRect caption = box.CaptionRect();
  const int width =
      QFontMetrics(box.CaptionFont()).horizontalAdvance(QStringLiteral(" F/W Update "));
  QCOMPARE(caption.width(), width);
  QCOMPARE(caption.top(), 1);
  const int innerLeft = 1;
  const int innerEnd = 299;  // exclusive right end of the client rectangle shrunk by 1
  const int lefts[] = {innerLeft + 10, innerLeft + (innerEnd - width - innerLeft) / 2,
                       innerEnd - 10 - width};
  QCOMPARE(caption.left(), lefts[expected]);
  QCOMPARE(box.FrameRect().top(), 1 + caption.height() / 2);
}

// The boxed style puts the caption 2 pixels in from the inner corner, at (3, 3), and starts the
// frame 4 pixels below it; aligned right, the caption's exclusive right end stops 2 pixels short
// of 299, at 297.
void ControlsTest::boxedStylePutsTheCaptionAboveTheBody() {
  CXPGroupBox box;
  box.resize(300, 120);
  box.SetCaptionText(QStringLiteral("Boxed")).SetBoxStyle(CXPGroupBox::STYLE_BOXED);
  const QRect caption = box.CaptionRect();
  QCOMPARE(caption.topLeft(), QPoint(1 + 2, 1 + 2));
  QCOMPARE(box.FrameRect().top(), 1 + caption.height() + 4);
  box.SetCaptionAlignment(CXPGroupBox::ALIGN_RIGHT);
  QCOMPARE(box.CaptionRect().right() + 1, 299 - 2);
}

void ControlsTest::groupBoxWithoutCaptionHasNoGap() {
  CXPGroupBox box;
  box.resize(200, 100);
  Render(&box);
  QCOMPARE(box.CaptionRect().width(), 0);
  // With no caption the frame is the 200 by 100 box shrunk by one pixel on each side: (1, 1), 198
  // by 98.
  QCOMPARE(box.FrameRect(), QRect(1, 1, 198, 98));
  // The top edge runs unbroken where a caption would leave its gap.
  const QImage image = Render(&box);
  QCOMPARE(image.pixel(20, 1), box.palette().color(QPalette::Dark).rgb());
}

// Each setter returns the box itself, so calls chain; bold and italic change only the weight and
// slant of the caption font, never its family, and clearing bold gives back the normal weight.
void ControlsTest::groupBoxSettersChainAndKeepTheFace() {
  CXPGroupBox box;
  const QString family = box.CaptionFont().family();
  CXPGroupBox& chained =
      box.SetFontBold(true).SetCaptionTextColor(QColor(16, 140, 231)).SetFontItalic(true);
  QCOMPARE(&chained, &box);
  QCOMPARE(box.CaptionFont().weight(), QFont::Bold);
  QCOMPARE(box.CaptionFont().family(), family);
  QVERIFY(box.CaptionFont().italic());
  box.SetFontBold(false);
  QCOMPARE(box.CaptionFont().weight(), QFont::Normal);
}

// Once the box has painted with a title, the caption is that title with a space on each side; a
// later setTitle leaves it alone and only SetCaptionText replaces it.
void ControlsTest::groupBoxTakesItsCaptionOnceFromTheTitle() {
  CXPGroupBox box;
  box.resize(200, 100);
  box.setTitle(QStringLiteral("Searching printers"));
  Render(&box);
  QCOMPARE(box.Caption(), QStringLiteral(" Searching printers "));
  box.setTitle(QStringLiteral("Later"));
  Render(&box);
  QCOMPARE(box.Caption(), QStringLiteral(" Searching printers "));
  box.SetCaptionText(QStringLiteral("Later"));
  QCOMPARE(box.Caption(), QStringLiteral(" Later "));
}

// Sends each character of `keys` to the widget that has the keyboard focus, as a person
// types ('\\b' is Backspace, '<' and '>' the arrow keys).
namespace {

// The focus widget is looked up again for each key because the field moves the focus between its
// parts while typing. A failed QVERIFY here returns from this helper only, and the test goes on
// marked as failed.
void TypeKeys(const QString& keys) {
  for (const QChar c : keys) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    if (c == QLatin1Char('\b')) {
      QTest::keyClick(focus, Qt::Key_Backspace);
    } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
      QTest::keyClick(focus, c == QLatin1Char('<') ? Qt::Key_Left : Qt::Key_Right);
    } else {
      QTest::keyClick(focus, c.toLatin1());
    }
  }
}

}  // namespace

void ControlsTest::ipFieldReadsPartsAsOctets() {
  CIpAddressField field;
  uint32_t address = 1;
  QVERIFY(field.IsBlank());
  QCOMPARE(field.GetAddress(&address), 0);
  QCOMPARE(address, 0u);

  field.SetAddress(0xC0A80164);  // 192.168.1.100
  QCOMPARE(field.Part(0)->text(), QStringLiteral("192"));
  QCOMPARE(field.Part(3)->text(), QStringLiteral("100"));
  QCOMPARE(field.GetAddress(&address), 4);
  QCOMPARE(address, 0xC0A80164u);

  field.Part(1)->clear();  // an empty part reads 0 and the field is not blank
  QVERIFY(!field.IsBlank());
  QCOMPARE(field.GetAddress(&address), 3);
  QCOMPARE(address, 0xC0000164u);

  field.ClearAddress();
  QVERIFY(field.IsBlank());
  QTest::keyClicks(field.Part(2), QStringLiteral("300"));  // a part above 255 reads 255
  QCOMPARE(field.Part(2)->text(), QStringLiteral("255"));
}

// Three digits move on to the next part, and a dot or space does too unless three digits just did.
// Backspace in an empty part moves back without deleting, so 198.5 then three Backspaces leaves
// 19, and 7 makes 197 and moves on to part 1. The Left presses carry the cursor out of part 1 to
// the end of 12, where 9 gives 129, and the Right presses carry it on into part 2.
void ControlsTest::ipFieldTakesAnAddressAsItIsTyped_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("parts");  // the four parts' texts, joined by "|"
  QTest::addColumn<int>("focus");      // the part that has the focus afterwards
  QTest::newRow("dots") << QStringLiteral("198.51.100.255") << QStringLiteral("198|51|100|255")
                        << 3;
  QTest::newRow("spaces") << QStringLiteral("10 1 2 3") << QStringLiteral("10|1|2|3") << 3;
  QTest::newRow("three digits move on by themselves")
      << QStringLiteral("1921681.1") << QStringLiteral("192|168|1|1") << 3;
  QTest::newRow("a dot after three digits is no empty part")
      << QStringLiteral("198.51.1") << QStringLiteral("198|51|1|") << 2;
  QTest::newRow("a dot in an empty part stays there")
      << QStringLiteral("10..5") << QStringLiteral("10|5||") << 1;
  QTest::newRow("no dot after the last part")
      << QStringLiteral("1.2.3.4.5") << QStringLiteral("1|2|3|45") << 3;
  QTest::newRow("backspace goes back through empty parts")
      << QStringLiteral("198.5\b\b\b7") << QStringLiteral("197|||") << 1;
  QTest::newRow("arrows cross parts")
      << QStringLiteral("12.34<<<9>>5") << QStringLiteral("129|34|5|") << 2;
  QTest::newRow("a number above 255 reads 255")
      << QStringLiteral("300.1") << QStringLiteral("255|1||") << 1;
}

// The window must be active before typing, since every key goes to whichever widget has the focus
// at that moment; typing starts in part 0.
void ControlsTest::ipFieldTakesAnAddressAsItIsTyped() {
  QFETCH(QString, keys);
  QFETCH(QString, parts);
  QFETCH(int, focus);
  QWidget window;
  auto* field = new CIpAddressField(&window);
  new QLineEdit(&window);  // somewhere else for the focus to be
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  field->SetFieldFocus(0);
  TypeKeys(keys);
  QStringList texts;
  for (int part = 0; part < 4; ++part) texts << field->Part(part)->text();
  QCOMPARE(texts.join(QLatin1Char('|')), parts);
  QCOMPARE(QApplication::focusWidget(), field->Part(focus));
}

// The rows run in order on one field, each starting from what the row before left. An address,
// with the spaces round it trimmed, fills all four parts from whichever part takes the paste; text
// that is not a full address changes nothing; digits replace the selected text of the part they
// are pasted into.
void ControlsTest::ipFieldTakesAPastedAddressInAnyPart() {
  QWidget window;
  auto* field = new CIpAddressField(&window);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  field->SetAddress(0x0A000001);
  const struct {
    const char* clipboard;
    int part;
    const char* address;
  } rows[] = {
      {" 198.51.100.255 ", 0, "198.51.100.255"},
      {"203.0.113.9", 2, "203.0.113.9"},
      {"1.2.3", 1, "203.0.113.9"},  // not an address: nothing changes
      {"42", 1, "203.42.113.9"},    // digits are pasted into the part as they are
  };
  for (const auto& row : rows) {
    QApplication::clipboard()->setText(QString::fromLatin1(row.clipboard));
    field->Part(row.part)->setFocus();
    field->Part(row.part)->selectAll();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    QStringList texts;
    for (int part = 0; part < 4; ++part) texts << field->Part(part)->text();
    QVERIFY2(
        texts.join(QLatin1Char('.')) == QString::fromLatin1(row.address),
        qPrintable(QStringLiteral("pasting \"%1\" gave %2")
                       .arg(QString::fromLatin1(row.clipboard), texts.join(QLatin1Char('.')))));
  }
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
