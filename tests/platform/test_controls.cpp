// SPDX-License-Identifier: GPL-3.0-or-later
// The control builders: name, caption, style and place of each control, and
// the accessible name of a control carried down to every part of it.

#include "platform/controls.h"
#include "platform/platform.h"
#include "platform/screen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

class Blank final : public platform::Screen
{
public:
    Blank() : Screen(QStringLiteral("测试"), 6000, 4000) { setFont(platform::font(QStringLiteral("宋体"), 9)); }
};

QStringList partNames(QWidget* control)
{
    QStringList names;
    for (QWidget* part : control->findChildren<QWidget*>())
        names << part->accessibleName();
    return names;
}

}  // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { platform::installFontSubstitutions(); }

    // A label and field pair as the input screens make it: the field is named
    // after the caption, sits where the twips say, and a new caption renames it.
    void fieldTakesItsLabelsCaption()
    {
        Blank screen;
        const QFont kai = platform::font(QStringLiteral("楷体_GB2312"), 15.75, true);
        QLabel* label = platform::makeLabel(&screen, QStringLiteral("Label1"), QStringLiteral("结点总数"), 960, 720,
                                            2640, 495, {.font = kai, .textColour = QColor(255, 0, 0)});
        QLineEdit* field = platform::makeField(&screen, QStringLiteral("Text1"), label, 3720, 720, 1575, 495);

        QCOMPARE(label->objectName(), QStringLiteral("Label1"));
        QCOMPARE(label->font(), kai);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(field->objectName(), QStringLiteral("Text1"));
        QCOMPARE(field->font(), screen.font());  // no style: the screen's font
        QCOMPARE(label->buddy(), field);
        QCOMPARE(field->accessibleName(), QStringLiteral("结点总数"));
        QCOMPARE(field->geometry(), QRect(platform::Screen::toPixelsX(3720), platform::Screen::toPixelsY(720),
                                          platform::Screen::toPixelsX(1575), platform::Screen::toPixelsY(495)));

        platform::setCaption(label, QStringLiteral("输入第2个结点坐标"));
        QCOMPARE(label->text(), QStringLiteral("输入第2个结点坐标"));
        QCOMPARE(field->accessibleName(), QStringLiteral("输入第2个结点坐标"));
    }

    // The fault this guards against: a combo box named by its caption while its
    // edit field and drop-down list, which a screen reader enters, had no name.
    void everyPartOfAComboBoxIsNamed_data()
    {
        QTest::addColumn<platform::ComboEntry>("entry");
        QTest::addColumn<int>("editFields");
        QTest::newRow("typed") << platform::ComboEntry::Typed << 1;
        QTest::newRow("choose only") << platform::ComboEntry::ChooseOnly << 0;
    }

    void everyPartOfAComboBoxIsNamed()
    {
        QFETCH(platform::ComboEntry, entry);
        QFETCH(int, editFields);
        Blank screen;
        QLabel* label =
            platform::makeLabel(&screen, QStringLiteral("Label1"), QStringLiteral("结点数"), 405, 270, 900, 330);
        QComboBox* combo =
            platform::makeCombo(&screen, QStringLiteral("Combo1"), label, 1350, 270, 1365, 330, {}, entry);

        QCOMPARE(combo->findChildren<QLineEdit*>().size(), qsizetype(editFields));
        QCOMPARE(label->buddy(), combo);
        QCOMPARE(combo->accessibleName(), QStringLiteral("结点数"));
        QVERIFY(combo->view());
        QCOMPARE(combo->view()->accessibleName(), QStringLiteral("结点数"));
        const QStringList parts = partNames(combo);
        QVERIFY(parts.size() > editFields);  // the list and its container at least
        QCOMPARE(parts, QStringList(parts.size(), QStringLiteral("结点数")));

        platform::setCaption(label, QStringLiteral("左支座约束信息"));
        QCOMPARE(combo->accessibleName(), QStringLiteral("左支座约束信息"));
        QCOMPARE(partNames(combo), QStringList(parts.size(), QStringLiteral("左支座约束信息")));
    }

    // A list is named down to the scroll bars a reader's cursor may land on.
    void listIsNamedWithItsScrollBars()
    {
        Blank screen;
        QListWidget* list = platform::makeList(&screen, QStringLiteral("List1"), QStringLiteral("截面内力"), 360, 960,
                                               4000, 1500, {.background = QColor(Qt::white)});
        QCOMPARE(list->accessibleName(), QStringLiteral("截面内力"));
        QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(list->verticalScrollBar());
        QCOMPARE(list->verticalScrollBar()->accessibleName(), QStringLiteral("截面内力"));
        QCOMPARE(list->horizontalScrollBar()->accessibleName(), QStringLiteral("截面内力"));
    }

    // Typed text is the value of the combo box; it never joins the list.
    void typedTextNeverJoinsTheList()
    {
        Blank screen;
        QComboBox* combo = platform::makeCombo(&screen, QStringLiteral("Combo1"), QStringLiteral("结点数"), 1350, 270,
                                               1365, 330, {}, platform::ComboEntry::Typed);
        combo->addItems({QStringLiteral("2"), QStringLiteral("3")});
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        combo->setFocus();
        combo->clearEditText();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("7"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("7"));
    }

    // A button never becomes the default one by taking the focus; labels get
    // the alignment of their style.
    void buttonAndLabelStyle()
    {
        Blank screen;
        QPushButton* button =
            platform::makeButton(&screen, QStringLiteral("Command1"), QStringLiteral("确  定"), 4560, 840, 1600, 700);
        QLabel* label = platform::makeLabel(&screen, QString(), QStringLiteral("单元总数"), 840, 480, 1800, 300,
                                            {.alignment = Qt::AlignHCenter | Qt::AlignTop});
        QCOMPARE(button->text(), QStringLiteral("确  定"));
        QVERIFY(!button->autoDefault());
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(label->objectName().isEmpty());
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
