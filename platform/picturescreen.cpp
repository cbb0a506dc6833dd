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
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace platform {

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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(toPixelsX(120), toPixelsY(120), toPixelsX(120), toPixelsY(120));
    layout->addWidget(view_, 1);
    layout->addLayout(choices);
    applyBackground();

    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            choose(PictureKind(id));
    });
    connect(values_, &QCheckBox::toggled, this, [this] { show(); });
    connect(print_, &QPushButton::clicked, this, [this] { print(); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(back_, &QPushButton::clicked, this, [this] { goBack(); });
}

PictureScreen::~PictureScreen() = default;

void PictureScreen::setPictures(PictureMaker maker)
{
    maker_ = std::move(maker);
    refresh();
}

void PictureScreen::setPictureSet(std::shared_ptr<const drawing::PictureSet> set)
{
    maker_ = nullptr;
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
    if (!option->isEnabled())
        return;
    chosen_ = kind;
    if (!option->isChecked()) {
        option->setChecked(true);  // comes back here through the group, which draws
        return;
    }
    if (!quiet_)
        show();
}

void PictureScreen::show()
{
    if (shown_ && shownKind_ == chosen_ && shownValues_ == values_->isChecked())
        return;
    refresh();
}

void PictureScreen::refresh()
{
    shown_ = true;
    shownKind_ = chosen_;
    shownValues_ = values_->isChecked();
    if (!maker_) {
        view_->setDrawing({});
        return;
    }
    drawing::Options options;
    options.showValues = values_->isChecked();
    try {
        view_->setDrawing(maker_(chosen_, options));
    } catch (const std::exception&) {
        view_->setDrawing({});
        dialogs().message(QStringLiteral("图形太大，无法显示。"));
    }
}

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
    const QString name = programName().isEmpty() ? QStringLiteral("结构图形") : programName();
    const QString suggestion = QDir::home().filePath(QStringLiteral("%1-%2.png").arg(name, pictureCaption(chosen_)));
    const QString path = askSavePath(suggestion);
    if (path.isEmpty())
        return;
    QString reason;
    if (!savePicture(view_->drawing(), path, title(), &reason))
        dialogs().message(reason);
}

}  // namespace platform
