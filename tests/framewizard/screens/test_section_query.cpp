// SPDX-License-Identifier: GPL-3.0-or-later
// The section query on "结构图形" of the computed portal frame: real mouse
// moves over a member highlight it and give its line, the typed sections
// equal the check sections of Form5's list in every digit shown, and a bad
// section is said in the line while nothing else changes.

#include "wizard_driver.h"

#include "common/numbers.h"
#include "drawing/section_query.h"
#include "platform/picturescreen.h"
#include "platform/pictureview.h"
#include "support/picture_screen_driver.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

#include <iterator>

using namespace framewizard;
using driver::click;

namespace {

// N, Q, M and x of a line, by name ("N" -> the text after "N=" up to a blank).
QString valueOf(const QString& line, const QString& name)
{
    const QRegularExpression re(QStringLiteral("(?:^|\\s)%1=(\\S+)").arg(name));
    return re.match(line).captured(1);
}

QString six(double v) { return QString::fromStdString(drawing::sixDigits(v)); }

}  // namespace

class SectionQueryTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<driver::Session> session;
    Form5* form5 = nullptr;
    platform::PictureScreen* pictures = nullptr;

private slots:
    void init()
    {
        session = std::make_unique<driver::Session>();
        driver::fillPortalFrame();
        form5 = platform::open<Form5>();
        QVERIFY(form5);
        click(form5->Command4);
        pictures = platform::find<platform::PictureScreen>();
        QVERIFY(pictures && pictures->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(pictures));
    }
    void cleanup() { session.reset(); }

    void theQueryLinesAreShownUnderThePictureAboveTheButtons()
    {
        auto* line = pictures->findChild<QLabel*>(QStringLiteral("SectionForces"));
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->accessibleName(), QStringLiteral("截面内力"));
        auto* signs = pictures->findChild<QLabel*>(QStringLiteral("Label2"));
        QVERIFY(signs && signs->text().startsWith(QStringLiteral("符号：N 以受拉为正")));
        const QWidget* view = pictures->view();
        const QWidget* back = pictures->findChild<QPushButton*>(QStringLiteral("Command3"));
        const auto top = [&](const QWidget* w) { return w->mapTo(pictures, QPoint(0, 0)).y(); };
        QVERIFY(top(line) > view->geometry().bottom());
        QVERIFY(top(signs) < top(back));
        QVERIFY(top(signs) + signs->height() <= top(back));

        // The row of radio buttons and buttons stays where it is without the query (beamwizard's case).
        const char* row[] = {"Option1", "Option3", "Option5", "Check1", "Command1", "Command2", "Command3"};
        QList<QRect> withQuery;
        for (const char* name : row)
            withQuery << pictures->findChild<QWidget*>(QLatin1String(name))->geometry();
        pictures->setPictureSet(nullptr);
        pictures->layout()->activate();
        QVERIFY(!line->isVisible());
        for (int i = 0; i < int(std::size(row)); ++i)
            QCOMPARE(pictures->findChild<QWidget*>(QLatin1String(row[i]))->geometry(), withQuery[i]);
    }

    void movingTheMouseOverAMemberHighlightsItAndGivesItsLine()
    {
        pictures->choose(platform::PictureKind::Moment);
        // The beam (member 2, from node 3 at (0,4) to node 4 at (6,4)) at about x = 3.
        picture_driver::hover(pictures, {3, 4});
        const auto& lit = pictures->view()->highlight();
        QVERIFY(lit.has_value());
        QCOMPARE(lit->start.x, 0.0);
        QCOMPARE(lit->end.x, 6.0);
        QCOMPARE(lit->end.y, 4.0);
        const QString line = pictures->sectionText();
        QVERIFY2(line.startsWith(QStringLiteral("杆件 2  x=")), qPrintable(line));
        double pixel = 0;
        QVERIFY(pictures->view()->toDrawing(QPointF(0, 0), &pixel));
        QVERIFY(std::abs(valueOf(line, "x").toDouble() - 3) <= pixel);
        // M of the check section at 3 is 25.215; it varies slowly there.
        QVERIFY(std::abs(valueOf(line, "M").toDouble() - 25.215) < 0.1);
        // N is constant along the beam: that of the check section at 3, the list's first.
        const QStringList first = form5->List2->item(1)->text().split(' ', Qt::SkipEmptyParts);
        QCOMPARE(valueOf(line, "N"), six(first.value(2).toDouble()));

        // Up column 1 (node 1 to node 3) at 1.2 from its foot: a new member, a new line.
        picture_driver::hover(pictures, {0, 1.2});
        QVERIFY(pictures->sectionText().startsWith(QStringLiteral("杆件 1  x=1.")));
        QCOMPARE(pictures->view()->highlight()->end.y, 4.0);
        // Away from every member: no highlight, the last line stays to be read.
        const QString kept = pictures->sectionText();
        picture_driver::hover(pictures, {3, 2});
        QVERIFY(!pictures->view()->highlight().has_value());
        QCOMPARE(pictures->sectionText(), kept);
    }

    void typedSectionsEqualTheCheckSectionsOfTheList()
    {
        // List2: the heading, then member, XP, N, M, Q of every check section.
        QCOMPARE(form5->List2->count(), 6);
        for (int i = 1; i < form5->List2->count(); ++i) {
            const QStringList f = form5->List2->item(i)->text().split(' ', Qt::SkipEmptyParts);
            QCOMPARE(f.size(), 5);
            const QString line = picture_driver::ask(pictures, f[0], f[1]);
            QVERIFY2(line.startsWith(QStringLiteral("杆件 %1  x=%2  ").arg(f[0], six(f[1].toDouble()))),
                     qPrintable(line));
            QCOMPARE(valueOf(line, "N"), six(f[2].toDouble()));
            QCOMPARE(valueOf(line, "M"), six(f[3].toDouble()));
            QCOMPARE(valueOf(line, "Q"), six(f[4].toDouble()));
            QVERIFY(pictures->view()->highlight().has_value());
        }
        // At the couple on the beam (x = 2) M has two sides, the small end's first.
        const QString couple = picture_driver::ask(pictures, QStringLiteral("2"), QStringLiteral("2"));
        const QStringList sides = valueOf(couple, "M").split(QStringLiteral("→"));
        QCOMPARE(sides.size(), 2);
        QVERIFY(std::abs(std::abs(sides[1].toDouble() - sides[0].toDouble()) - 8) < 1e-3);
        // Node 4 is the beam's large end: u, v there are its U, V in List1.
        const QString end = picture_driver::ask(pictures, QStringLiteral("2"), QStringLiteral("6"));
        const QStringList node4 = form5->List1->item(2)->text().split(' ', Qt::SkipEmptyParts);
        QCOMPARE(node4.value(0), QStringLiteral("4"));
        QCOMPARE(valueOf(end, "u"), six(node4.value(2).toDouble()));
        QCOMPARE(valueOf(end, "v"), six(node4.value(3).toDouble()));
    }

    void aBadSectionIsSaidInTheLineAndNothingElseChanges()
    {
        picture_driver::ask(pictures, QStringLiteral("3"), QStringLiteral("1"));
        const auto lit = pictures->view()->highlight();
        QVERIFY(lit.has_value());
        const QStringList labels = picture_driver::pictureLabels(pictures);
        const struct {
            const char* member;
            const char* x;
            const char* message;
        } cases[] = {
            {"4", "1", "杆件 “4” 不存在（杆件号应为 1～3 的整数）。"},
            {"", "1", "杆件 “” 不存在（杆件号应为 1～3 的整数）。"},
            {"2", "7", "距离 7 超出杆件 2 的长度（应为 0～6，从小端量起）。"},
            {"1", "-1", "距离 -1 超出杆件 1 的长度（应为 0～4，从小端量起）。"},
            {"1", "一米", "距离“一米”不是数（应为 0～4，从小端量起）。"},
        };
        for (const auto& c : cases) {
            QCOMPARE(picture_driver::ask(pictures, QString::fromUtf8(c.member), QString::fromUtf8(c.x)),
                     QString::fromUtf8(c.message));
            QCOMPARE(pictures->view()->highlight()->start.x, lit->start.x);
            QCOMPARE(pictures->view()->highlight()->end.y, lit->end.y);
            QCOMPARE(picture_driver::pictureLabels(pictures), labels);
            QCOMPARE(pictures->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QString::fromUtf8(c.x));
        }
        // Enter in a field asks as "查询" does.
        auto* distance = pictures->findChild<QLineEdit*>(QStringLiteral("Text2"));
        distance->clear();
        QTest::keyClicks(distance, QStringLiteral("0.5"));
        QTest::keyClick(distance, Qt::Key_Return);
        QVERIFY(pictures->sectionText().startsWith(QStringLiteral("杆件 1  x=0.5  N=")));
    }
};

QTEST_MAIN(SectionQueryTest)
#include "test_section_query.moc"
