// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/printing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <QTextEdit>
#include <QTranslator>
#include <QWidget>

namespace platform {

namespace {

// A function-local static, so the name exists on first use whatever the order of static
// initialisation; setProgramName() and programName() share it.
QString& nameStore()
{
    static QString name;
    return name;
}

// Holds the handler set by setEndProgramHandler(); while it is empty, endProgram() falls back to
// defaultEndProgram().
std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

void defaultEndProgram()
{
    // A print document still open belongs on paper (or in its PDF) before the end.
    if (printer().jobOpen())
        printer().endJob();
    // This only asks the running event loop to return 0 from exec(); the caller's handler still
    // runs to its end.
    QCoreApplication::exit(0);
}

// Fields, lists and combo boxes paint their content on the Base role.
bool paintsOnBase(const QWidget* widget)
{
    // qobject_cast also matches subclasses, so QSpinBox, QDoubleSpinBox, QListWidget and
    // QPlainTextEdit's relatives in these families all count.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget);
}

}  // namespace

// Substitutions come before setFont so that "宋体" already maps onto an installed family when the
// application font is made.
void initialise(QApplication& app, const QString& programName)
{
    installFontSubstitutions();
    setProgramName(programName);
    QApplication::setApplicationName(programName);
    // create() returns null when Fusion is not available; the platform's default style then stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setFont(font(QStringLiteral("宋体"), 9));
    // Screens are hidden and shown all the time; only endProgram() ends a program.
    app.setQuitOnLastWindowClosed(false);
    installQtTranslations(app);
    // Passing nullptr selects the real implementations; for the printer, printer() then returns
    // systemPrinter().
    setDialogs(nullptr);
    setPrinter(nullptr);
    installHelpKey(app);
    // A document left open (never ended by the program) is finished on the way out.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { systemPrinter().endJobQuietly(); });
}

void installQtTranslations(QApplication& app)
{
    // Static because installTranslator() keeps only a pointer, so the translator must outlive this
    // call.
    static QTranslator qtTexts;
    const QString folders[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The folder beside the program is tried first and the first successful load wins; when
    // neither loads, no translator is installed.
    for (const QString& folder : folders) {
        if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), folder)) {
            app.installTranslator(&qtTexts);
            return;
        }
    }
}

void setProgramName(const QString& name) { nameStore() = name; }

QString programName() { return nameStore(); }

void installFontSubstitutions()
{
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString hei = QStringLiteral("WenQuanYi Zen Hei");
    const QString heiMicro = QStringLiteral("WenQuanYi Micro Hei");
    const QString serif = QStringLiteral("Liberation Serif");

    // Windows' own Chinese fonts first where Windows has them, then the free ones.
    const QString simSun = QStringLiteral("SimSun");
    const QString simHei = QStringLiteral("SimHei");
    const QString kaiTi = QStringLiteral("KaiTi");

    // Each row gives a screen font name, families tried first on Windows only, and the free
    // families added on every platform.
    const struct {
        const char16_t* name;
        QStringList windows;
        QStringList families;
    } table[] = {
        {u"宋体", {simSun}, {ming, hei}},
        {u"新宋体", {QStringLiteral("NSimSun"), simSun}, {ming, hei}},
        {u"华文中宋", {QStringLiteral("STZhongsong"), simSun}, {ming, hei}},
        {u"黑体", {simHei}, {hei, heiMicro}},
        {u"幼圆", {QStringLiteral("YouYuan"), simHei}, {hei, heiMicro}},
        {u"隶书", {QStringLiteral("LiSu"), kaiTi}, {kai, ming}},
        {u"楷体_GB2312", {kaiTi, QStringLiteral("KaiTi_GB2312")}, {kai, ming}},
        {u"Times New Roman", {}, {serif, ming}},
    };
    for (const auto& entry : table) {
        const QString name = QString::fromUtf16(entry.name);
        // Substitutes already registered are skipped, so repeated calls add no duplicates to the
        // list.
        const QStringList present = QFont::substitutes(name);
#ifdef _WIN32
        // On Windows "新宋体" becomes NSimSun, SimSun, AR PL UMing CN, WenQuanYi Zen Hei, tried in
        // that order.
        const QStringList families = entry.windows + entry.families;
#else
        const QStringList& families = entry.families;
#endif
        for (const QString& family : families) {
            if (!present.contains(family))
                QFont::insertSubstitution(name, family);
        }
    }
}

QFont font(const QString& family, double pointSize, bool bold)
{
    QFont f(family);
    // A size of zero or below falls back to 9 points: font("黑体", 0) gives 9 pt.
    f.setPointSizeF(pointSize > 0 ? pointSize : 9.0);
    f.setBold(bold);
    return f;
}

QColor screenBackground() { return QColor(255, 224, 192); }

void setTextColour(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette p = widget->palette();
    // Only Active and Inactive are set, so disabled controls keep the style's greyed text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, colour);
        p.setColor(group, QPalette::ButtonText, colour);
        p.setColor(group, QPalette::Text, colour);
    }
    widget->setPalette(p);
}

void setBackground(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette p = widget->palette();
    // A QLineEdit gets Base, a QPushButton gets Button, and anything else, such as a QLabel, gets
    // Window.
    if (paintsOnBase(widget)) {
        p.setColor(QPalette::Base, colour);
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        p.setColor(QPalette::Button, colour);
    } else {
        p.setColor(QPalette::Window, colour);
        // Without auto-fill, a plain widget such as a label does not paint its Window colour.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(p);
}

void endProgram()
{
    if (endHandler())
        endHandler()();
    else
        defaultEndProgram();
}

std::function<void()> setEndProgramHandler(std::function<void()> handler)
{
    // The old handler is moved out before the new one is stored, so installing an empty function
    // restores the default.
    std::function<void()> previous = std::move(endHandler());
    endHandler() = std::move(handler);
    return previous;
}

bool saveScreenshot(QWidget* widget, const QString& pngPath)
{
    if (!widget)
        return false;
    // Polishing applies the style and palette to a widget that was never shown, so the grab looks
    // as it would on screen.
    widget->ensurePolished();
    const QPixmap picture = widget->grab();
    if (picture.isNull())
        return false;
    const QFileInfo target(pngPath);
    // The result of mkpath is not checked; a folder that cannot be made shows up as save()
    // returning false.
    QDir().mkpath(target.absolutePath());
    // The format is given explicitly, so the picture is PNG whatever suffix the path has.
    return picture.save(pngPath, "PNG");
}

}  // namespace platform
