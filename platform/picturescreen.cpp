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
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(toPixelsX(7200), toPixelsY(4800));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    m_view = new PictureView(this);
    m_view->setObjectName(QStringLiteral("Picture1"));
    m_view->setAccessibleName(QStringLiteral("结构图形"));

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
        m_options[std::size_t(i)] = option;
    }
    m_options[0]->setChecked(true);
    m_values = new QCheckBox(QStringLiteral("显示数值"), this);
    m_values->setObjectName(QStringLiteral("Check1"));
    m_values->setAccessibleName(m_values->text());
    m_values->setFont(optionFont);
    m_values->setChecked(true);
    choices->addSpacing(toPixelsX(300));
    choices->addWidget(m_values);
    choices->addStretch(1);

    const QFont buttonFont = platform::font(QStringLiteral("黑体"), 10.5, true);
    auto button = [&](const char* name, const QString& caption) {
        // Made by the shared builder; the row's layout then keeps it in place.
        auto* b = makeButton(this, QLatin1String(name), caption, 0, 0, 1200, 375, {.font = buttonFont});
        b->setMinimumWidth(toPixelsX(1200));
        choices->addWidget(b);
        return b;
    };
    m_print = button("Command1", QStringLiteral("打印"));
    m_save = button("Command2", QStringLiteral("保存图片"));
    m_back = button("Command3", QStringLiteral("返回"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(toPixelsX(120), toPixelsY(120), toPixelsX(120), toPixelsY(120));
    layout->addWidget(m_view, 1);
    layout->addLayout(choices);
    applyBackground();

    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            choose(PictureKind(id));
    });
    connect(m_values, &QCheckBox::toggled, this, [this] { show(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_back, &QPushButton::clicked, this, [this] { goBack(); });
}

PictureScreen::~PictureScreen() = default;

void PictureScreen::setPictures(PictureMaker maker)
{
    m_maker = std::move(maker);
    refresh();
}

void PictureScreen::setPictureSet(std::shared_ptr<const drawing::PictureSet> set)
{
    m_maker = nullptr;
    m_shown = false;
    m_quiet = true;
    for (int i = 0; i < kPictureKinds; ++i)
        setAvailable(PictureKind(i), set && set->available(PictureKind(i)));
    m_quiet = false;
    if (set)
        m_maker = [set](PictureKind kind, const drawing::Options& options) { return set->build(kind, options); };
    refresh();
}

void PictureScreen::setAvailable(PictureKind kind, bool available)
{
    m_options[std::size_t(kind)]->setEnabled(available);
    if (!available && m_chosen == kind) {
        for (int i = 0; i < kPictureKinds; ++i) {
            if (m_options[std::size_t(i)]->isEnabled()) {
                choose(PictureKind(i));
                return;
            }
        }
    }
}

bool PictureScreen::isAvailable(PictureKind kind) const
{
    return m_options[std::size_t(kind)]->isEnabled();
}

void PictureScreen::setReturnAction(std::function<void()> action)
{
    m_return = std::move(action);
}

void PictureScreen::choose(PictureKind kind)
{
    QRadioButton* option = m_options[std::size_t(kind)];
    if (!option->isEnabled())
        return;
    m_chosen = kind;
    if (!option->isChecked()) {
        option->setChecked(true);  // comes back here through the group, which draws
        return;
    }
    if (!m_quiet)
        show();
}

void PictureScreen::show()
{
    if (m_shown && m_shownKind == m_chosen && m_shownValues == m_values->isChecked())
        return;
    refresh();
}

void PictureScreen::refresh()
{
    m_shown = true;
    m_shownKind = m_chosen;
    m_shownValues = m_values->isChecked();
    if (!m_maker) {
        m_view->setDrawing({});
        return;
    }
    drawing::Options options;
    options.showValues = m_values->isChecked();
    try {
        m_view->setDrawing(m_maker(m_chosen, options));
    } catch (const std::exception&) {
        m_view->setDrawing({});
        dialogs().message(QStringLiteral("图形太大，无法显示。"));
    }
}

QString PictureScreen::title() const
{
    return QStringLiteral("%1  %2").arg(programName(), pictureCaption(m_chosen));
}

void PictureScreen::goBack()
{
    hideScreen();
    if (m_return)
        m_return();
}

void PictureScreen::closeBoxPressed()
{
    // Closing the picture window only leaves the pictures, like "返回".
    goBack();
}

void PictureScreen::print()
{
    picturePrinter().printPicture(m_view->drawing(), title());
}

void PictureScreen::save()
{
    const QString name = programName().isEmpty() ? QStringLiteral("结构图形") : programName();
    const QString suggestion =
        QDir::home().filePath(QStringLiteral("%1-%2.png").arg(name, pictureCaption(m_chosen)));
    const QString path = askSavePath(suggestion);
    if (path.isEmpty())
        return;
    QString reason;
    if (!savePicture(m_view->drawing(), path, title(), &reason))
        dialogs().message(QStringLiteral("无法保存图片：%1\n%2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace platform
