// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picturescreen.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/pictureview.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <variant>

namespace platform {

// A value outside the five listed kinds falls through to an empty caption.
QString pictureCaption(PictureKind kind)
{
    switch (kind) {
    case PictureKind::StructureAndLoads: return QStringLiteral("结构与荷载");
    case PictureKind::Deformed: return QStringLiteral("变形图");
    case PictureKind::Moment: return QStringLiteral("弯矩图");
    case PictureKind::Shear: return QStringLiteral("剪力图");
    case PictureKind::Axial: return QStringLiteral("轴力图");
    }
    return {};
}

// Builds the picture view, the radio buttons, the check box, the row buttons and the hidden
// section query. They are stacked as picture (stretch 1), query lines, then the choices row.
PictureScreen::PictureScreen() : Screen(QStringLiteral("结构图形"), 12600, 8400)
{
    setObjectName(QStringLiteral("PictureScreen"));
    // Resizable, unlike the fixed-size screens.
    makeResizable(7200, 4800);

    view_ = new PictureView(this);
    view_->setObjectName(QStringLiteral("Picture1"));
    view_->setAccessibleName(QStringLiteral("结构图形"));

    auto* group = new QButtonGroup(this);
    auto* choices = new QHBoxLayout;
    const QFont optionFont = platform::font(QStringLiteral("宋体"), 10.5);
    // Each button's id in the group equals its PictureKind value, which the idToggled handler
    // turns back into a kind. Object names count from 1 (Option1 is kind 0).
    for (int i = 0; i < kPictureKinds; ++i) {
        const auto kind = PictureKind(i);
        auto* option = new QRadioButton(pictureCaption(kind), this);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setAccessibleName(pictureCaption(kind));
        option->setFont(optionFont);
        group->addButton(option, i);
        choices->addWidget(option);
        options_[std::size_t(i)] = option;
    }
    // This matches chosen_'s default of StructureAndLoads. The group is not yet connected, so
    // nothing is drawn here.
    options_[0]->setChecked(true);
    values_ = new QCheckBox(QStringLiteral("显示数值"), this);
    values_->setObjectName(QStringLiteral("Check1"));
    values_->setAccessibleName(values_->text());
    values_->setFont(optionFont);
    values_->setChecked(true);
    choices->addSpacing(toPixelsX(300));
    choices->addWidget(values_);
    choices->addStretch(1);

    print_ = makeRowButton(this, choices, QStringLiteral("Command1"), QStringLiteral("打印"));
    save_ = makeRowButton(this, choices, QStringLiteral("Command2"), QStringLiteral("保存图片"));
    back_ = makeRowButton(this, choices, QStringLiteral("Command3"), QStringLiteral("返回"));

    // The section query, shown only for a set that offers it; its lines take
    // their room from the picture, the row of buttons stays where it is.
    query_ = new QWidget(this);
    query_->setObjectName(QStringLiteral("SectionQuery"));
    auto* queryLines = new QVBoxLayout(query_);
    queryLines->setContentsMargins(0, toPixelsY(60), 0, toPixelsY(60));
    queryLines->setSpacing(toPixelsY(45));
    sectionLine_ = makeLabel(this, QStringLiteral("SectionForces"), QString(), 0, 0, 12000, 300, {.font = optionFont});
    sectionLine_->setParent(query_);
    sectionLine_->setAccessibleName(QStringLiteral("截面内力"));
    sectionLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    queryLines->addWidget(sectionLine_);
    auto* askRow = new QHBoxLayout;
    auto* memberLabel =
        makeLabel(this, QStringLiteral("Label1"), QStringLiteral("单元"), 0, 0, 500, 300, {.font = optionFont});
    member_ = makeField(this, QStringLiteral("Text1"), memberLabel, 0, 0, 900, 330, {.font = optionFont});
    auto* distanceLabel =
        makeLabel(this, QStringLiteral("Label3"), QStringLiteral("距离"), 0, 0, 500, 300, {.font = optionFont});
    distance_ = makeField(this, QStringLiteral("Text2"), distanceLabel, 0, 0, 1200, 330, {.font = optionFont});
    ask_ = makeButton(this, QStringLiteral("Command4"), QStringLiteral("查询"), 0, 0, 900, 330, {.font = optionFont});
    // Each control is moved into query_ and keeps the width it was made with as its minimum, so
    // the row can widen but not squeeze them.
    for (QWidget* w : std::initializer_list<QWidget*>{memberLabel, member_, distanceLabel, distance_, ask_}) {
        w->setParent(query_);
        w->setMinimumWidth(w->width());
        askRow->addWidget(w);
    }
    askRow->addStretch(1);
    queryLines->addLayout(askRow);
    signs_ = makeLabel(this, QStringLiteral("Label2"), QString(), 0, 0, 12000, 300,
                       {.font = platform::font(QStringLiteral("宋体"), 9), .textColour = QColor(70, 70, 70)});
    signs_->setParent(query_);
    signs_->setWordWrap(true);
    queryLines->addWidget(signs_);
    // Hidden until setPictureSet brings a set that offers a section query.
    query_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(toPixelsX(120), toPixelsY(120), toPixelsX(120), toPixelsY(120));
    layout->addWidget(view_, 1);
    layout->addWidget(query_);
    layout->addLayout(choices);
    applyBackground();

    // The button that turns off also emits idToggled (with on false) and is ignored. Only the one
    // turning on leads to choose().
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            choose(PictureKind(id));
    });
    // This goes through show(), not refresh(), so a build happens only when the value setting
    // differs from what is on screen.
    connect(values_, &QCheckBox::toggled, this, [this] { show(); });
    connect(print_, &QPushButton::clicked, this, [this] { print(); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(back_, &QPushButton::clicked, this, [this] { goBack(); });
    connect(ask_, &QPushButton::clicked, this, [this] { queryTyped(); });
    connect(member_, &QLineEdit::returnPressed, this, [this] { queryTyped(); });
    connect(distance_, &QLineEdit::returnPressed, this, [this] { queryTyped(); });
    view_->setHoverAction([this](std::optional<drawing::Point> p, double pixel) { hover(p, pixel); });
}

PictureScreen::~PictureScreen() = default;

void PictureScreen::setPictures(PictureMaker maker)
{
    // A plain maker brings no set and so no section query. The query lines hide, the highlight
    // goes, and refresh builds at once even if the same picture is shown.
    maker_ = std::move(maker);
    set_.reset();
    query_->setVisible(false);
    view_->setHighlight(std::nullopt);
    refresh();
}

void PictureScreen::setPictureSet(std::shared_ptr<const drawing::PictureSet> set)
{
    // Cleared first so that a null set leaves no maker, and the refresh below shows an empty view.
    maker_ = nullptr;
    set_ = set;
    // A new set: a new frame, so no old section stays on screen.
    view_->setHighlight(std::nullopt);
    sectionLine_->clear();
    // The query's member word and sign convention arrive as UTF-8 string_views and are converted
    // with their explicit length.
    if (const drawing::SectionQuery* q = sectionQuery()) {
        const auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
        sectionLine_->setText(
            QStringLiteral("把鼠标移到%1上，或输入单元号和距离后按“查询”，这里显示该截面的内力和位移。")
                .arg(text(q->memberWord())));
        signs_->setText(text(q->signConvention()));
    }
    query_->setVisible(sectionQuery() != nullptr);
    // shown_ false forces the next build. quiet_ stops choose() from building while setAvailable
    // may move the choice, so refresh below builds the new set exactly once.
    shown_ = false;
    quiet_ = true;
    for (int i = 0; i < kPictureKinds; ++i)
        setAvailable(PictureKind(i), set && set->available(PictureKind(i)));
    quiet_ = false;
    if (set)
        maker_ = [set](PictureKind kind, const drawing::Options& options) { return set->build(kind, options); };
    refresh();
}

void PictureScreen::setAvailable(PictureKind kind, bool available)
{
    options_[std::size_t(kind)]->setEnabled(available);
    // Disabling the chosen kind moves the choice to the lowest-numbered enabled one. For example,
    // if Moment (2) is disabled while Structure (0) is enabled, choose(0) runs. If none is
    // enabled, chosen_ stays unchanged.
    if (!available && chosen_ == kind) {
        for (int i = 0; i < kPictureKinds; ++i) {
            if (options_[std::size_t(i)]->isEnabled()) {
                choose(PictureKind(i));
                return;
            }
        }
    }
}

bool PictureScreen::isAvailable(PictureKind kind) const { return options_[std::size_t(kind)]->isEnabled(); }

void PictureScreen::setReturnAction(std::function<void()> action) { return_ = std::move(action); }

void PictureScreen::choose(PictureKind kind)
{
    QRadioButton* option = options_[std::size_t(kind)];
    // A disabled kind cannot be chosen, so the previous choice and picture stay.
    if (!option->isEnabled())
        return;
    chosen_ = kind;
    if (!option->isChecked()) {
        // Returning here prevents a second build. The re-entered call finds the button checked and
        // draws.
        option->setChecked(true);  // comes back here through the group, which draws
        return;
    }
    if (!quiet_)
        show();
}

void PictureScreen::show()
{
    // Skips the build when the view already holds this kind with the same value labels, for
    // example when choose() re-chooses the kind on screen.
    if (shown_ && shownKind_ == chosen_ && shownValues_ == values_->isChecked())
        return;
    refresh();
}

void PictureScreen::refresh()
{
    // The state is recorded before building, so an empty or failed build still counts as shown
    // until something changes.
    shown_ = true;
    shownKind_ = chosen_;
    shownValues_ = values_->isChecked();
    if (!maker_) {
        view_->setDrawing({});
        return;
    }
    drawing::Options options;
    options.showValues = values_->isChecked();
    // Any std::exception from the maker clears the view and shows one message, instead of leaving
    // the previous picture up.
    try {
        view_->setDrawing(maker_(chosen_, options));
    } catch (const std::exception&) {
        view_->setDrawing({});
        dialogs().message(QStringLiteral("图形太大，无法显示。"));
    }
}

const drawing::SectionQuery* PictureScreen::sectionQuery() const { return set_ ? set_->sectionQuery() : nullptr; }

QString PictureScreen::sectionText() const { return sectionLine_->text(); }

void PictureScreen::hover(std::optional<drawing::Point> point, double pixel)
{
    const drawing::SectionQuery* q = sectionQuery();
    if (!q)
        return;
    // Within a few pixels of a member; x to about a pixel.
    const std::optional<drawing::MemberHit> hit =
        point ? drawing::hitMember(*q, *point, 6 * pixel, pixel) : std::nullopt;
    if (!hit) {
        view_->setHighlight(std::nullopt);  // the last line stays to be read
        return;
    }
    showSection(hit->member, hit->x);
}

// typedSection returns either a MemberHit or a message. A message only replaces the section line;
// the highlight and the typed fields stay.
void PictureScreen::queryTyped()
{
    const drawing::SectionQuery* q = sectionQuery();
    if (!q)
        return;
    const std::string member = member_->text().toStdString(), x = distance_->text().toStdString();
    const auto section = drawing::typedSection(*q, member, x);
    if (const auto* message = std::get_if<std::string>(&section)) {
        sectionLine_->setText(QString::fromStdString(*message));
        return;
    }
    const auto& ok = std::get<drawing::MemberHit>(section);
    showSection(ok.member, ok.x);
}

// Callers reach this only after sectionQuery() returned non-null.
void PictureScreen::showSection(std::size_t member, double x)
{
    const drawing::SectionQuery* q = sectionQuery();
    const drawing::Point a = q->memberStart(member), b = q->memberEnd(member);
    const double L = q->memberLength(member);
    // The section point is interpolated along the member's chord. For a member from (0,0) to
    // (4,0), L = 4 and x = 1 give t = 0.25 and the point (1,0). A zero length puts it at the
    // start.
    const double t = L > 0 ? x / L : 0;
    view_->setHighlight(PictureView::Highlight{a, b, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}});
    sectionLine_->setText(QString::fromStdString(drawing::sectionLine(*q, member, x)));
}

// Uses chosen_, the kind selected, which is the one refresh last built.
QString PictureScreen::title() const { return QStringLiteral("%1  %2").arg(programName(), pictureCaption(chosen_)); }

void PictureScreen::goBack()
{
    hideScreen();
    if (return_)
        return_();
}

void PictureScreen::closeBoxPressed()
{
    // Closing the picture window only leaves the pictures, like "返回".
    goBack();
}

void PictureScreen::print() { picturePrinter().printPicture(view_->drawing(), title()); }

void PictureScreen::save()
{
    // The suggestion is "<program>-<picture>.png" in the home folder, with a fixed name when no
    // program name is set. An empty answer means the dialog was cancelled.
    const QString name = programName().isEmpty() ? QStringLiteral("结构图形") : programName();
    const QString suggestion = QDir::home().filePath(QStringLiteral("%1-%2.png").arg(name, pictureCaption(chosen_)));
    const QString path = askSavePath(suggestion);
    if (path.isEmpty())
        return;
    QString reason;
    // reason is filled only when savePicture fails.
    if (!savePicture(view_->drawing(), path, title(), &reason))
        dialogs().message(reason);
}

}  // namespace platform
