// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1: the running program's page of the user manual in the default browser.
//
// initialise() installs the key for the whole application, so every screen of the
// three programs answers F1 the same way. The page is <program name>.html in the
// first manual folder that has it (manualFolders()). When there is no manual, or
// the browser cannot be started, a message box says where the manual is.
// Tests replace the browser with a RecordingBrowser:
//
//   platform::RecordingBrowser browser;
//   platform::ScopedBrowser use(browser);
//   QTest::keyClick(screen, Qt::Key_F1);
//   QCOMPARE(browser.opened(), QList<QUrl>{...});

#include "platform/scoped.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QApplication;

namespace platform {

class Browser
{
public:
    virtual ~Browser() = default;
    // Shows the page; false when no browser could be started.
    virtual bool open(const QUrl& page) = 0;
};

// The current browser launcher (QDesktopServices unless replaced).
Browser& browser();
// Replaces it (not owned; nullptr restores the default) and returns the previous one.
Browser* setBrowser(Browser* replacement);

using ScopedBrowser = ScopedReplacement<Browser, setBrowser>;

// Records every page instead of opening it; answers `started` (true by default).
class RecordingBrowser final : public Browser
{
public:
    bool open(const QUrl& page) override;
    const QList<QUrl>& opened() const { return opened_; }
    void clear()
    {
        opened_.clear();
        started = true;
    }
    bool started = true;

private:
    QList<QUrl> opened_;
};

// Where the manual is looked for, in order: manual/ beside the program's folder
// (a build tree), manual/ inside it, and share/doc/planeframes/manual under the
// installation prefix. setManualFolders() replaces the list (tests); an empty
// list restores it.
QStringList manualFolders();
void setManualFolders(const QStringList& folders);

// Opens <program>.html from the manual, or says in a message box where it is.
void showManual(const QString& program);

// F1 on any window of the application calls showManual(programName()).
// initialise() calls it; calling it again changes nothing.
void installHelpKey(QApplication& app);

}  // namespace platform
