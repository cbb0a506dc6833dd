// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/influencescreen.h"

#include "common/numbers.h"
#include "drawing/influence.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "platform/registry.h"

#include <QButtonGroup>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {

namespace {

namespace inf = common::influence;

// The order of kSections matches quantity[0..2] (Option1..Option3) and the order of kReactions
// matches direction[0..2] (Option5..Option7). request() and setRequest() turn buttons into
// quantities by index alone, so reordering either array changes what a button means.
constexpr std::array<inf::Quantity, 3> kSections{inf::Quantity::Moment, inf::Quantity::Shear, inf::Quantity::Axial};
constexpr std::array<inf::Quantity, 3> kReactions{inf::Quantity::ReactionH, inf::Quantity::ReactionV,
                                                  inf::Quantity::ReactionMoment};

// Supplies both the captions of the direction buttons and the words in the header drawn above the
// line. An enumerator missing from the switch yields an empty string.
QString quantityName(inf::Quantity q)
{
    switch (q) {
    case inf::Quantity::Moment: return QStringLiteral("弯矩M");
    case inf::Quantity::Shear: return QStringLiteral("剪力Q");
    case inf::Quantity::Axial: return QStringLiteral("轴力N");
    case inf::Quantity::ReactionH: return QStringLiteral("水平反力");
    case inf::Quantity::ReactionV: return QStringLiteral("竖向反力");
    case inf::Quantity::ReactionMoment: return QStringLiteral("反力矩");
    }
    return {};
}

// Six significant digits; the rounding noise of a zero written as 0.
QString number(double v, double size)
{
    // Infinite and NaN values print as a dash instead of Qt's "inf" or "nan".
    if (!std::isfinite(v))
        return QStringLiteral("—");
    // The threshold is relative to `size`, the largest finite magnitude among the ordinates. With
    // size 2.5, any |v| ≤ 2.5e-12 prints as "0". Positions are passed size 0, so only an exact
    // zero passes, which turns -0 into "0".
    if (std::abs(v) <= 1e-12 * size)
        v = 0;
    return QString::number(v, 'g', 6);
}

// Print columns of the table: 单元, x, 竖标.
constexpr std::array<int, 3> kColumns{1, 13, 29};

// Creates a label parented to the screen, in the same 10.5-point font the screen's options use.
QLabel* caption(Screen* screen, const QString& text)
{
    auto* l = new QLabel(text, screen);
    l->setFont(font(QStringLiteral("宋体"), 10.5));
    return l;
}

}  // namespace

// Builds every control, stacks two rows of choices, the picture, the table caption, the table and
// a button row, then fixes the tab order and connects the handlers. followQuantity() runs once
// here because the initial setChecked calls happen before the group is connected.
InfluenceScreen::InfluenceScreen() : Screen(QStringLiteral("影响线"), 12600, 9000)
{
    setObjectName(QStringLiteral("InfluenceScreen"));
    makeResizable(9000, 6600);
    const QFont optionFont = platform::font(QStringLiteral("宋体"), 10.5);

    // Two separate groups keep the quantity choice and the reaction direction each exclusive
    // without affecting each other. Each button's id is its array index.
    auto* kinds = new QButtonGroup(this);
    auto* sides = new QButtonGroup(this);
    const std::array<QString, 4> kindCaptions{QStringLiteral("弯矩M"), QStringLiteral("剪力Q"), QStringLiteral("轴力N"),
                                              QStringLiteral("支座反力")};
    // The objectName Option1..Option4 comes from the index (i + 1), which keeps the names listed
    // in the header tied to quantity[0..3].
    for (std::size_t i = 0; i < quantity.size(); ++i) {
        quantity[i] = new QRadioButton(kindCaptions[i], this);
        quantity[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        quantity[i]->setAccessibleName(kindCaptions[i]);
        quantity[i]->setFont(optionFont);
        kinds->addButton(quantity[i], int(i));
    }
    // The direction buttons are named Option5..Option7 (i + 5) and captioned from kReactions, so
    // their order follows that array.
    for (std::size_t i = 0; i < direction.size(); ++i) {
        const QString c = quantityName(kReactions[i]);
        direction[i] = new QRadioButton(c, this);
        direction[i]->setObjectName(QStringLiteral("Option%1").arg(i + 5));
        direction[i]->setAccessibleName(c);
        direction[i]->setFont(optionFont);
        sides->addButton(direction[i], int(i));
    }
    // Starts on a section moment, with the vertical reaction preselected for when "支座反力" is
    // chosen.
    quantity[0]->setChecked(true);
    direction[1]->setChecked(true);

    // The caption is created first so makeField can receive it. It is returned through `label` so
    // row2 can place it beside its field.
    auto field = [&](const QString& name, const QString& text, QLabel*& label) {
        label = caption(this, text);
        auto* f = makeField(this, name, label, 0, 0, 900, 330, {.font = optionFont});
        return f;
    };
    QLabel *l1 = nullptr, *l2 = nullptr, *l3 = nullptr, *l4 = nullptr;
    Text1 = field(QStringLiteral("Text1"), QStringLiteral("单元"), l1);
    Text2 = field(QStringLiteral("Text2"), QStringLiteral("距离"), l2);
    Text3 = field(QStringLiteral("Text3"), QStringLiteral("结点"), l3);
    Text4 = field(QStringLiteral("Text4"), QStringLiteral("荷载路径"), l4);
    // Only the first three fields get a fixed width; Text4 instead takes stretch factor 1 in row2
    // and absorbs the spare width.
    for (QLineEdit* f : {Text1, Text2, Text3})
        f->setFixedWidth(toPixelsX(900));

    // The quantity and the reaction's direction on one row, the section or
    // node and the path on the next.
    auto* row1 = new QHBoxLayout;
    for (QRadioButton* b : quantity)
        row1->addWidget(b);
    row1->addSpacing(toPixelsX(600));
    for (QRadioButton* b : direction)
        row1->addWidget(b);
    row1->addStretch(1);

    auto* row2 = new QHBoxLayout;
    // Each caption sits directly left of its field, with a fixed gap after every pair.
    for (auto [l, f] : {std::pair{l1, Text1}, {l2, Text2}, {l3, Text3}}) {
        row2->addWidget(l);
        row2->addWidget(f);
        row2->addSpacing(toPixelsX(120));
    }
    row2->addSpacing(toPixelsX(180));
    row2->addWidget(l4);
    row2->addWidget(Text4, 1);
    // makeRowButton receives row2, so "绘制" ends up on the same row as the fields it reads.
    Command1 = makeRowButton(this, row2, QStringLiteral("Command1"), QStringLiteral("绘制"));

    Picture1 = new PictureView(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("影响线"));

    QLabel* tableCaption = caption(this, QStringLiteral("竖标"));
    // The table has no rows until draw() fills it, cannot be edited, shows no row numbers and
    // gives its three columns equal width.
    Table1 = new QTableWidget(0, 3, this);
    Table1->setObjectName(QStringLiteral("Table1"));
    Table1->setHorizontalHeaderLabels({QStringLiteral("单元"), QStringLiteral("x"), QStringLiteral("竖标")});
    Table1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table1->verticalHeader()->setVisible(false);
    Table1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Table1->setFont(optionFont);
    // The row height is the font's line height plus a fixed margin, so rows grow with the font.
    Table1->verticalHeader()->setDefaultSectionSize(QFontMetrics(optionFont).height() + toPixelsY(60));
    labelFor(tableCaption, Table1);

    auto* row3 = new QHBoxLayout;
    row3->addStretch(1);
    Command2 = makeRowButton(this, row3, QStringLiteral("Command2"), QStringLiteral("打印"));
    Command3 = makeRowButton(this, row3, QStringLiteral("Command3"), QStringLiteral("保存图片"));
    Command4 = makeRowButton(this, row3, QStringLiteral("Command4"), QStringLiteral("返回"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(toPixelsX(120), toPixelsY(120), toPixelsX(120), toPixelsY(120));
    layout->addLayout(row1);
    layout->addLayout(row2);
    // The stretch factors 5 and 2 give the picture about five sevenths of any extra height and the
    // table two sevenths.
    layout->addWidget(Picture1, 5);
    layout->addWidget(tableCaption);
    layout->addWidget(Table1, 2);
    layout->addLayout(row3);
    applyBackground();

    // Tab order: the choices as they read, then the buttons.
    QWidget* order[] = {quantity[0],  quantity[1], quantity[2], quantity[3], direction[0], direction[1],
                        direction[2], Text1,       Text2,       Text3,       Text4,        Command1,
                        Table1,       Command2,    Command3,    Command4};
    // Links each widget to the next one, so Tab follows the array order exactly.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // idToggled fires for the button turning off as well as the one turning on. Reacting only to
    // `on` runs followQuantity once per change.
    connect(kinds, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            followQuantity();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { draw(); });
    connect(Command2, &QPushButton::clicked, this, [this] { print(); });
    connect(Command3, &QPushButton::clicked, this, [this] { save(); });
    connect(Command4, &QPushButton::clicked, this, [this] { goBack(); });
    followQuantity();
    setDefaultButton(Command1);
    // Nothing to print or save before a line is drawn.
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

InfluenceScreen::~InfluenceScreen() = default;

// In reaction mode the direction buttons and the node field are enabled while member and distance
// are disabled; a section quantity reverses this. The disabled fields keep their text, and
// request() simply does not read them.
void InfluenceScreen::followQuantity()
{
    const bool reaction = quantity[3]->isChecked();
    for (QRadioButton* b : direction)
        b->setEnabled(reaction);
    Text1->setEnabled(!reaction);
    Text2->setEnabled(!reaction);
    Text3->setEnabled(reaction);
}

// A null source leaves "荷载路径" empty. Clearing drawn_ makes title() fall back to the generic title
// and makes print() and save() do nothing until the next successful draw.
void InfluenceScreen::setSource(std::shared_ptr<const InfluenceSource> source)
{
    source_ = std::move(source);
    Text4->setText(source_ ? QString::fromStdString(source_->defaultPath()) : QString());
    Picture1->setDrawing({});
    Table1->setRowCount(0);
    drawn_.clear();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

void InfluenceScreen::setReturnAction(std::function<void()> action) { return_ = std::move(action); }

// A section quantity checks its button among Option1..Option3. A reaction checks Option4 and then
// its direction. The exclusive groups uncheck the other buttons, and the toggle signal updates
// which fields are enabled. All three text fields are overwritten, including the one the chosen
// quantity ignores.
void InfluenceScreen::setRequest(const inf::Request& r)
{
    const bool reaction = inf::isReaction(r.quantity);
    for (std::size_t i = 0; i < kSections.size(); ++i)
        if (kSections[i] == r.quantity)
            quantity[i]->setChecked(true);
    if (reaction) {
        quantity[3]->setChecked(true);
        for (std::size_t i = 0; i < kReactions.size(); ++i)
            if (kReactions[i] == r.quantity)
                direction[i]->setChecked(true);
    }
    Text1->setText(QString::fromStdString(r.member));
    Text2->setText(QString::fromStdString(r.x));
    Text3->setText(QString::fromStdString(r.node));
    if (!r.path.empty())
        Text4->setText(QString::fromStdString(r.path));
}

// Reads only the inputs the current mode uses: the node for a reaction, or the member and distance
// for a section. The path is read in both cases.
inf::Request InfluenceScreen::request() const
{
    inf::Request r;
    for (std::size_t i = 0; i < kSections.size(); ++i)
        if (quantity[i]->isChecked())
            r.quantity = kSections[i];
    if (quantity[3]->isChecked()) {
        // If no direction button is checked, the vertical reaction is used.
        r.quantity = inf::Quantity::ReactionV;
        for (std::size_t i = 0; i < direction.size(); ++i)
            if (direction[i]->isChecked())
                r.quantity = kReactions[i];
        r.node = Text3->text().toStdString();
    } else {
        r.member = Text1->text().toStdString();
        r.x = Text2->text().toStdString();
    }
    r.path = Text4->text().toStdString();
    return r;
}

// Does nothing without a source. On any failure the old picture, table and drawn_ stay as they
// were. On success the picture and table are replaced and printing and saving are enabled.
void InfluenceScreen::draw()
{
    if (!source_)
        return;
    const inf::Request r = request();
    inf::Outcome outcome;
    drawing::Drawing picture;
    // Uses the trimmed field text; for example, member "3", distance "1.5" with a moment gives "单元
    // 3  x=1.5  弯矩M影响线".
    const QString what =
        inf::isReaction(r.quantity)
            ? QStringLiteral("结点 %1  %2影响线").arg(Text3->text().trimmed(), quantityName(r.quantity))
            : QStringLiteral("单元 %1  x=%2  %3影响线")
                  .arg(Text1->text().trimmed(), Text2->text().trimmed(), quantityName(r.quantity));
    try {
        outcome = source_->compute(r);
        if (outcome.ok()) {
            // The core accepted the section, so both fields read as numbers.
            std::optional<drawing::InfluenceSection> section;
            // The member number is rounded to the nearest integer, so "3" becomes member 3. A
            // section marker is passed only for section quantities whose member is at least 1;
            // otherwise `section` stays empty.
            const auto member = common::parseStrict(r.member), x = common::parseStrict(r.x);
            if (!inf::isReaction(r.quantity) && member && x && *member >= 1)
                section = drawing::InfluenceSection{static_cast<std::size_t>(std::llround(*member)), *x};
            picture = drawing::drawInfluence(source_->structure(), outcome.line, what.toStdString(), {}, section);
        }
    } catch (const std::exception&) {
        // Only an exhausted memory gets here; the line shown stays as it was.
        dialogs().message(QStringLiteral("图形太大，无法显示。"));
        return;
    }
    // A computation the core rejects shows its message and leaves the earlier line on screen.
    if (!outcome.ok()) {
        dialogs().message(QString::fromStdString(outcome.error->message));
        return;
    }
    // drawn_ is set only after a successful draw, so title(), print() and save() always refer to
    // the picture that is actually shown.
    drawn_ = what;
    Picture1->setDrawing(std::move(picture));
    Command2->setEnabled(true);
    Command3->setEnabled(true);

    // `size` is the largest finite |value|, which number() uses to decide what counts as a
    // rounded-off zero.
    const std::vector<inf::Ordinate> rows = inf::tenthPoints(outcome.line);
    double size = 0;
    for (const inf::Ordinate& o : rows)
        if (std::isfinite(o.value))
            size = std::max(size, std::abs(o.value));
    const auto& extremes = outcome.line.extremes;
    // The row count is the ordinates plus, when there are extremes, one "极值" separator row and one
    // row per extreme. For example, 30 ordinates and 2 extremes give 33 rows.
    Table1->setRowCount(int(rows.size() + (extremes.empty() ? 0 : extremes.size() + 1)));
    int row = 0;
    // Fills the three cells of the current row and advances the shared `row` counter. The table
    // takes ownership of each item.
    auto put = [&](const QString& a, const QString& b, const QString& c) {
        const QString cells[] = {a, b, c};
        for (int col = 0; col < 3; ++col)
            Table1->setItem(row, col, new QTableWidgetItem(cells[col]));
        ++row;
    };
    for (const inf::Ordinate& o : rows)
        put(QString::number(o.member), number(o.x, 0), number(o.value, size));
    if (!extremes.empty()) {
        put(QStringLiteral("极值"), QString(), QString());
        for (const inf::Extreme& e : extremes)
            put(QString::number(e.member), number(e.x, 0), number(e.value, size));
    }
    // Brings the view back to the first row after a redraw.
    Table1->scrollToTop();
}

// Before any line is drawn this reads "<program>  影响线". Afterwards it is the program name followed
// by the header drawn on the picture.
QString InfluenceScreen::title() const
{
    return drawn_.isEmpty() ? QStringLiteral("%1  影响线").arg(programName())
                            : QStringLiteral("%1  %2").arg(programName(), drawn_);
}

// The picture goes to the picture printer. The title, a heading line and every table row then go
// to the text printer at the columns in kColumns.
void InfluenceScreen::print()
{
    if (drawn_.isEmpty())
        return;
    picturePrinter().printPicture(Picture1->drawing(), title());
    // The table on the text printer, which goes on to new pages as needed.
    printer().printLine({{1, title()}});
    printer().printLine({{kColumns[0], QStringLiteral("单元")},
                         {kColumns[1], QStringLiteral("x")},
                         {kColumns[2], QStringLiteral("竖标")}});
    for (int r = 0; r < Table1->rowCount(); ++r) {
        QList<TextItem> items;
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem* item = Table1->item(r, c); item && !item->text().isEmpty())
                items.append({kColumns[std::size_t(c)], item->text()});
        printer().printLine(items);
    }
    // Finishes the text print job after the last row.
    printer().endJob();
}

void InfluenceScreen::save()
{
    if (drawn_.isEmpty())
        return;
    // With an empty program name the suggested file is "影响线-影响线.png" in the home folder.
    const QString name = programName().isEmpty() ? QStringLiteral("影响线") : programName();
    const QString path = askSavePath(QDir::home().filePath(QStringLiteral("%1-影响线.png").arg(name)));
    // An empty path means the user cancelled the save.
    if (path.isEmpty())
        return;
    QString reason;
    // On failure the message box shows the reason that savePicture reports.
    if (!savePicture(Picture1->drawing(), path, title(), &reason))
        dialogs().message(reason);
}

void InfluenceScreen::goBack()
{
    // Hides this screen before running the return action, so the next screen opens after this one
    // is gone. With no action set, the screen is only hidden.
    hideScreen();
    if (return_)
        return_();
}

void InfluenceScreen::closeBoxPressed()
{
    // Closing the window only leaves the influence lines, like "返回".
    goBack();
}

// Returns nullptr when open<InfluenceScreen>() gives no screen. setSource runs after the return
// action is set and clears any picture and table left from an earlier use.
InfluenceScreen* openInfluence(Screen* from, std::shared_ptr<const InfluenceSource> source, std::function<void()> back)
{
    from->hideScreen();
    auto* screen = open<InfluenceScreen>();
    if (!screen)
        return nullptr;
    screen->setReturnAction(std::move(back));
    screen->setSource(std::move(source));
    return screen;
}

}  // namespace platform
