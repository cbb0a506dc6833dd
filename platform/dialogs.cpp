// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include "platform/platform.h"
#include "platform/registry.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Created on first use and kept until the program exits; dialogs() returns it whenever no
// replacement is installed.
QtDialogs& realDialogs()
{
    static QtDialogs real;
    return real;
}

// Returns a reference to the pointer so that setDialogs can assign through it. Null means "use the
// real boxes".
Dialogs*& current()
{
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

// Boxes have no parent window: a parent would own the box, and a screen
// closed while its box is open would destroy the box under the running
// exec() (and the stack frame would destroy it again). Application-modal,
// they still block every screen; the screens stay alive while a box runs
// (ModalBoxScope).
constexpr QWidget* kNoParent = nullptr;

}  // namespace

Dialogs& dialogs() { return current() ? *current() : realDialogs(); }

// Hands back the previous pointer so that a ScopedReplacement can put it back. Nothing is owned or
// deleted, and passing nullptr returns to the real boxes.
Dialogs* setDialogs(Dialogs* replacement)
{
    Dialogs* previous = current();
    current() = replacement;
    return previous;
}

void QtDialogs::message(const QString& text)
{
    // Held until the function returns, so it covers the whole of exec().
    const ModalBoxScope running;
    QMessageBox box(QMessageBox::NoIcon, programName(), text, QMessageBox::Ok, kNoParent);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool QtDialogs::question(const QString& text)
{
    const ModalBoxScope running;
    QMessageBox box(QMessageBox::Question, programName(), text, QMessageBox::Yes | QMessageBox::No, kNoParent);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    // Only a click on Yes gives true. Clicking No or closing the box any other way gives false.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString QtDialogs::input(const QString& prompt)
{
    const ModalBoxScope running;
    QInputDialog box(kNoParent);
    box.setWindowTitle(programName());
    box.setWindowModality(Qt::ApplicationModal);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    // Cancel and closing the box return the same empty text as OK on an empty field, so callers
    // cannot tell them apart.
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

// Answers are used first in, first out. After queueAnswer(true) and then queueAnswer(false), the
// first question() returns true and the second returns false.
void ScriptedDialogs::queueAnswer(bool yes) { answers_.push_back(yes); }

void ScriptedDialogs::queueInput(const QString& text) { inputs_.push_back(text); }

void ScriptedDialogs::setOnShown(std::function<void(const Shown&)> callback) { onShown_ = std::move(callback); }

// Keeps the order in which the boxes were shown and drops the boxes of other kinds.
QStringList ScriptedDialogs::textsOf(Kind kind) const
{
    QStringList texts;
    for (const Shown& box : shown_) {
        if (box.kind == kind)
            texts << box.text;
    }
    return texts;
}

QStringList ScriptedDialogs::messages() const { return textsOf(Kind::Message); }

QStringList ScriptedDialogs::questions() const { return textsOf(Kind::Question); }

QStringList ScriptedDialogs::prompts() const { return textsOf(Kind::Input); }

// The onShown_ callback is kept; only what was recorded and queued is forgotten.
void ScriptedDialogs::clear()
{
    shown_.clear();
    answers_.clear();
    inputs_.clear();
}

// The entry is appended before the callback runs, so back() is this box and shown() already
// includes it inside the callback.
void ScriptedDialogs::record(Kind kind, const QString& text)
{
    shown_.append({kind, text});
    if (onShown_)
        onShown_(shown_.back());
}

void ScriptedDialogs::message(const QString& text) { record(Kind::Message, text); }

// qFatal does not return, so front() is never reached on an empty queue. The answer is taken
// before record(), so the callback sees the queue without it.
bool ScriptedDialogs::question(const QString& text)
{
    if (answers_.empty())
        qFatal("ScriptedDialogs: question without a queued answer: %s", qUtf8Printable(text));
    const bool yes = answers_.front();
    answers_.pop_front();
    record(Kind::Question, text);
    return yes;
}

QString ScriptedDialogs::input(const QString& prompt)
{
    if (inputs_.empty())
        qFatal("ScriptedDialogs: input box without a queued answer: %s", qUtf8Printable(prompt));
    // A queued "" stands for Cancel, matching what QtDialogs::input returns then.
    const QString text = inputs_.front();
    inputs_.pop_front();
    record(Kind::Input, prompt);
    return text;
}

}  // namespace platform
