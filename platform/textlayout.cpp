// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textlayout.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace platform {

TextLayout::TextLayout(const QFont& font, QPaintDevice* device) : font_(font), device_(device)
{
    // When a device is given, its metrics are used, so column widths match that device's
    // resolution; with no device, the screen's metrics apply.
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    columnWidth_ = metrics.averageCharWidth();
    // The fallbacks keep the column width positive: first the average width, then the width of
    // 'x', then 1. This keeps the column positions from collapsing to zero.
    if (columnWidth_ <= 0.0)
        columnWidth_ = metrics.horizontalAdvance(QLatin1Char('x'));
    if (columnWidth_ <= 0.0)
        columnWidth_ = 1.0;
    // The line height is at least 1, so successive lines never land on the same y.
    lineHeight_ = qMax(1.0, metrics.lineSpacing());
    ascent_ = metrics.ascent();
}

double TextLayout::advance(const QString& text) const
{
    const QFontMetricsF metrics = device_ ? QFontMetricsF(font_, device_) : QFontMetricsF(font_);
    return metrics.horizontalAdvance(text);
}

void TextLayout::printLine(const QList<TextItem>& items)
{
    double x = 0.0;
    for (const TextItem& item : items) {
        // Here is a worked case with a column width of 8: column 10 gives a target of 72, and
        // columns 0 and below are treated as column 1, which gives 0.
        const double target = (qMax(1, item.column) - 1) * columnWidth_;
        // Half a pixel of tolerance keeps rounding of the advances from pushing
        // text that ends exactly at a column onto the next line.
        if (x > target + 0.5)
            ++line_;
        // Here is a worked case with a column width of 8. An item "abcd" at column 1 ends at x 32.
        // A next item at column 3 (target 16) is behind that point, so it moves to the next line
        // at x 16.
        x = target;
        // An empty item still moves the position to its column but adds no run.
        if (!item.text.isEmpty())
            runs_.append({line_, x, item.text});
        x += advance(item.text);
    }
    // The line ends even for an empty item list, which leaves a blank line.
    ++line_;
}

void TextLayout::printText(const QString& text)
{
    for (const QString& line : splitLines(text)) {
        if (!line.isEmpty())
            runs_.append({line_, 0.0, line});
        // Empty lines add no run but still take a line number.
        ++line_;
    }
}

void TextLayout::clear()
{
    runs_.clear();
    line_ = 0;
}

QStringList TextLayout::plainLines(const QList<TextItem>& items)
{
    QStringList lines;
    QString line;
    for (const TextItem& item : items) {
        const int target = qMax(1, item.column) - 1;
        // For example, a line "abc" has size 3. Column 3 (target 2) starts a new line. Column 4
        // (target 3) appends with no padding.
        if (line.size() > target) {
            lines << line;
            line.clear();
        }
        line += QString(target - line.size(), QLatin1Char(' '));
        line += item.text;
    }
    // The last line is always added, so an empty item list gives one empty string.
    lines << line;
    return lines;
}

QStringList TextLayout::splitLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    // CR LF comes first in the alternation, so the pair counts as one line end, not two. For
    // example, "\n" alone gives a single empty line, while "" gives none.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace platform
