// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help.h"

#include "platform/dialogs.h"
#include "platform/platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace platform {

namespace {

class DesktopBrowser final : public Browser
{
public:
    // False when the desktop could not open the page; showManual then shows the path instead.
    bool open(const QUrl& page) override { return QDesktopServices::openUrl(page); }
};

// Starts null, and browser() then uses the desktop browser; setBrowser assigns through this
// reference.
Browser*& currentBrowser()
{
    static Browser* current = nullptr;
    return current;
}

// An empty list means no override, so manualFolders() falls back to the folders beside the
// executable.
QStringList& folderOverride()
{
    static QStringList folders;
    return folders;
}

// One filter on the application sees F1 before any screen or field does, so a
// field's own key check never turns it into an input error.
class HelpKey final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only key presses aimed at widgets are looked at, and only a bare F1 counts, so Shift+F1
    // passes through. Returning true consumes the key, so no widget receives it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        showManual(programName());
        return true;
    }
};

}  // namespace

Browser& browser()
{
    static DesktopBrowser desktop;
    return currentBrowser() ? *currentBrowser() : desktop;
}

Browser* setBrowser(Browser* replacement)
{
    Browser* previous = currentBrowser();
    currentBrowser() = replacement;
    return previous;
}

// Records every page it is asked to open and reports the `started` member, letting a test act out
// a browser that fails.
bool RecordingBrowser::open(const QUrl& page)
{
    opened_.append(page);
    return started;
}

// Without an override, three folders relative to the executable are tried in this order. For an
// executable in /opt/p/bin, they are /opt/p/manual, /opt/p/bin/manual and
// /opt/p/share/doc/planeframes/manual.
QStringList manualFolders()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QDir bin(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(bin.filePath(QStringLiteral("../manual"))),
            QDir::cleanPath(bin.filePath(QStringLiteral("manual"))),
            QDir::cleanPath(bin.filePath(QStringLiteral("../share/doc/planeframes/manual")))};
}

void setManualFolders(const QStringList& folders) { folderOverride() = folders; }

// Looks for "<program>.html" in each folder in turn. The first regular file found ends the search,
// even if the browser then fails to open it.
void showManual(const QString& program)
{
    const QString page = program + QStringLiteral(".html");
    const QStringList folders = manualFolders();
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder).filePath(page));
        if (!file.isFile())
            continue;
        if (!browser().open(QUrl::fromLocalFile(file.absoluteFilePath())))
            dialogs().message(QStringLiteral("无法打开浏览器。使用手册在：\n%1")
                                  .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        return;
    }
    // Reached only when no folder holds the page; the message lists every path tried, one per
    // line.
    QStringList places;
    for (const QString& folder : folders)
        places.append(QDir::toNativeSeparators(QDir(folder).filePath(page)));
    dialogs().message(QStringLiteral("找不到使用手册。手册应在：\n%1").arg(places.join(QLatin1Char('\n'))));
}

void installHelpKey(QApplication& app)
{
    const QString name = QStringLiteral("platformHelpKey");
    // The object name marks the filter, so a second call does not install another one. The filter
    // is a child of `app`, which owns it.
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* key = new HelpKey(&app);
    key->setObjectName(name);
    app.installEventFilter(key);
}

}  // namespace platform
