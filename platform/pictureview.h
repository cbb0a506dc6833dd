// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting a drawing::Drawing with QPainter. One paint function serves the
// screen, the printer and the PNG, SVG and PDF files; only the device differs.
//
//   platform::PictureView view;                  // a widget showing one drawing
//   view.setDrawing(drawing::drawStructure(s, loads));
//   QString reason;
//   if (!platform::savePicture(view.drawing(), path, title, &reason)) ...
//   platform::picturePrinter().printPicture(view.drawing(), title);
//
// Tests install a CapturePicturePrinter (like CapturePrinter in printing.h) and
// a save-path provider instead of the file dialog.

#include "drawing/drawing.h"
#include "platform/scoped.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QMouseEvent;

namespace platform {

// Paints `picture` fitted into `target` (device coordinates), keeping its
// proportions, with `title` as a line above it when not empty. Line widths,
// arrow heads and text sizes follow the picture's own scale.
void paintDrawing(QPainter& painter, const drawing::Drawing& picture, const QRectF& target, const QString& title = {});

// Writes the picture to `path` as PNG, SVG or PDF, chosen by the suffix
// (any case), in one step (platform/files.h). On failure returns false and,
// when `reason` is given, one Chinese sentence naming the path and why.
bool savePicture(const drawing::Drawing& picture, const QString& path, const QString& title, QString* reason = nullptr);

// Asks for the file name of "保存图片"; "" cancels. The default is a save dialog
// offering PNG, SVG and PDF and opening at `suggestion`. Returns the provider
// installed before; an empty function restores the dialog.
using SavePathProvider = std::function<QString(const QString& suggestion)>;
SavePathProvider setSavePathProvider(SavePathProvider provider);
QString askSavePath(const QString& suggestion);
// The same for a UTF-8 text file (.txt); the same provider stands in for it.
QString askTextSavePath(const QString& suggestion);

// A widget that shows one drawing on white, scaled to fit as it is resized.
class PictureView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureView)
public:
    explicit PictureView(QWidget* parent = nullptr);
    ~PictureView() override;

    void setDrawing(drawing::Drawing picture);
    const drawing::Drawing& drawing() const { return drawing_; }

    // Structure coordinates of a point of the widget, and the size of one
    // pixel in them; nullopt while nothing is drawn.
    std::optional<drawing::Point> toDrawing(QPointF point, double* pixel = nullptr) const;

    // A member drawn over the picture (start to end, structure coordinates)
    // with a dot at the section `at`; it stays when the drawing changes.
    struct Highlight {
        drawing::Point start, end, at;
    };
    void setHighlight(std::optional<Highlight> highlight);
    const std::optional<Highlight>& highlight() const { return highlight_; }

    // Called as the mouse moves over the picture with the structure point
    // under it and the size of a pixel, and with nullopt when it leaves.
    using HoverAction = std::function<void(std::optional<drawing::Point> point, double pixel)>;
    void setHoverAction(HoverAction action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    drawing::Drawing drawing_;
    std::optional<Highlight> highlight_;
    HoverAction hover_;
};

// Printing one picture on one page, behind a replaceable interface.
class PicturePrinter
{
public:
    virtual ~PicturePrinter() = default;
    virtual void printPicture(const drawing::Drawing& picture, const QString& title) = 0;
};

PicturePrinter& picturePrinter();
// Replaces the current picture printer (not owned; nullptr restores the real
// one) and returns the previous one.
PicturePrinter* setPicturePrinter(PicturePrinter* printer);

using ScopedPicturePrinter = ScopedReplacement<PicturePrinter, setPicturePrinter>;

// Records what would be printed, for tests.
class CapturePicturePrinter final : public PicturePrinter
{
public:
    struct Page {
        QString title;
        QStringList labels;  // texts of the picture's labels, in order
    };
    void printPicture(const drawing::Drawing& picture, const QString& title) override;
    const QList<Page>& pages() const { return pages_; }

private:
    QList<Page> pages_;
};

// The default printer, landscape when the picture is wide. Without a default
// printer it asks, as every print of the suite does, whether to save a PDF
// instead, and tells the user where the file went.
class QtPicturePrinter final : public PicturePrinter
{
public:
    void printPicture(const drawing::Drawing& picture, const QString& title) override;
    // Where the PDF fallback goes; return "" to cancel. Tests give a fixed path.
    void setPdfPathProvider(std::function<QString()> provider);
    // false: behave as if there were no default printer.
    void setUseDefaultPrinter(bool use);

private:
    std::function<QString()> pdfPath_;
    bool useDefaultPrinter_ = true;
};

QtPicturePrinter& systemPicturePrinter();

}  // namespace platform
