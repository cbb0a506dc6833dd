// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textsurface.h"

#include "platform/platform.h"

#include <QEvent>
#include <QPainter>

namespace platform {

TextSurface::TextSurface(QWidget* parent) : QWidget(parent)
{
    // The font is set before the layout is built, so the layout is measured with it.
    QWidget::setFont(platform::font(QStringLiteral("宋体"), 9));
    layout_ = std::make_unique<TextLayout>(font(), this);
}

TextSurface::~TextSurface() = default;

void TextSurface::printLine(const QList<TextItem>& items)
{
    // Each statement is both recorded and laid out; relayout() replays the record.
    statements_.append({false, items, QString()});
    layout_->printLine(items);
    update();
}

void TextSurface::printText(const QString& text)
{
    statements_.append({true, {}, text});
    layout_->printText(text);
    update();
}

void TextSurface::clear()
{
    statements_.clear();
    layout_->clear();
    update();
}

// The lines are rebuilt from the statements with one character per column, so they do not depend
// on the font metrics.
QStringList TextSurface::lines() const
{
    QStringList result;
    for (const Statement& statement : statements_) {
        if (statement.isText) {
            result << TextLayout::splitLines(statement.text);
        } else {
            result << TextLayout::plainLines(statement.items);
        }
    }
    return result;
}

void TextSurface::relayout()
{
    // A fresh layout with the current font is filled by replaying the statements in order. This
    // gives the same line numbers with new x positions.
    layout_ = std::make_unique<TextLayout>(font(), this);
    for (const Statement& statement : statements_) {
        if (statement.isText)
            layout_->printText(statement.text);
        else
            layout_->printLine(statement.items);
    }
    update();
}

void TextSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(layout_->font());
    painter.setPen(palette().color(QPalette::WindowText));
    const double height = layout_->lineHeight();
    for (const TextRun& run : layout_->runs()) {
        const double baseline = run.line * height + layout_->ascent();
        // Runs are stored in nondecreasing line order, so once one run starts below the widget,
        // all later ones do too.
        if (baseline - layout_->ascent() > this->height())
            break;  // the rest is below the surface
        painter.drawText(QPointF(run.x, baseline), run.text);
    }
}

void TextSurface::changeEvent(QEvent* event)
{
    // The layout is rebuilt before the base handler sees the font change.
    if (event->type() == QEvent::FontChange)
        relayout();
    QWidget::changeEvent(event);
}

}  // namespace platform
