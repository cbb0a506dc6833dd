// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printing.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/registry.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platform {

namespace {

// The replacement printer, which is not owned; null means printer() uses systemPrinter().
Printer*& current()
{
    static Printer* printer = nullptr;
    return printer;
}

QString askForPdfPath()
{
    // No parent (it would own the dialog; see dialogs.cpp), and screens closed
    // meanwhile live on until it is closed.
    const ModalBoxScope running;
    QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("保存PDF文件"), QtPrinter::suggestedPdfPath(),
                                                QStringLiteral("PDF 文件 (*.pdf)"));
    // A missing or other suffix gets ".pdf" appended: "报告" becomes "报告.pdf" and "a.txt" becomes
    // "a.txt.pdf", while "a.PDF" stays as is. An empty path (cancel) stays empty.
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QLatin1String(".pdf");
    return path;
}

}  // namespace

Printer& printer() { return current() ? *current() : systemPrinter(); }

Printer* setPrinter(Printer* replacement)
{
    Printer* previous = current();
    current() = replacement;
    return previous;
}

QtPrinter& systemPrinter()
{
    // There is one real printer for the whole program, created on first use.
    static QtPrinter real;
    return real;
}

// ---- CapturePrinter ------------------------------------------------------

void CapturePrinter::printLine(const QList<TextItem>& items)
{
    // Any print opens a job, so an endJob() without prints adds no empty job.
    open_ = true;
    statements_.append(items);
    // Tests can read the raw items through statements_ and the laid-out plain text through the
    // current lines.
    current_ << TextLayout::plainLines(items);
}

void CapturePrinter::printText(const QString& text)
{
    open_ = true;
    current_ << TextLayout::splitLines(text);
}

void CapturePrinter::endJob()
{
    if (!open_)
        return;
    jobs_.append(current_);
    current_.clear();
    open_ = false;
}

QStringList CapturePrinter::allLines() const
{
    QStringList lines;
    for (const QStringList& job : jobs_)
        lines << job;
    // The lines of a job not yet ended come last, so tests see them before endJob().
    lines << current_;
    return lines;
}

void CapturePrinter::clear()
{
    jobs_.clear();
    current_.clear();
    statements_.clear();
    open_ = false;
}

// ---- PrintDevice ---------------------------------------------------------

PrintDevice::PrintDevice(const QString& pdfPath, const QString& title) : pdfPath_(pdfPath)
{
    // An empty path prints on the default printer; otherwise the PDF is built in memory.
    if (pdfPath_.isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer->setDocName(title);
        device_ = std::move(printer);
        return;
    }
    // The document stays in a buffer until finish(), which then writes the file in one step; a job
    // that stops before finish() leaves no file.
    pdf_ = std::make_unique<QBuffer>();
    pdf_->open(QIODevice::WriteOnly);
    auto pdf = std::make_unique<QPdfWriter>(pdf_.get());
    pdf->setTitle(title);
    pdf->setResolution(1200);  // as a HighResolution QPrinter
    device_ = std::move(pdf);
}

PrintDevice::~PrintDevice() = default;

std::optional<QString> PrintDevice::finish()
{
    if (!toPdf())
        return std::nullopt;
    // The writer must be destroyed before the buffer is closed and read, or the data lacks the end
    // of the document.
    device_.reset();  // the writer flushes the document into the buffer
    pdf_->close();
    // Returns nullopt on success, or the failure sentence to show the user.
    return writeFileAtomically(pdfPath_, pdf_->data());
}

// ---- QtPrinter -----------------------------------------------------------

// What a job collects until it is finished; the destination is chosen when the
// job starts, so the user is asked at the moment of printing.
struct QtPrinter::Job {
    struct Statement {
        bool isText = false;
        QList<TextItem> items;
        QString text;
    };
    bool dropped = false;  // no destination: the lines go nowhere
    QString pdfPath;       // empty: the default printer
    QList<Statement> statements;
};

QtPrinter::QtPrinter() : pdfPath_(askForPdfPath), font_(platform::font(QStringLiteral("宋体"), 10.5)) {}

QtPrinter::~QtPrinter()
{
    // Static destruction may come after the application; only drop the job then.
    if (qApp)
        endJobQuietly();
}

void QtPrinter::setPdfPathProvider(std::function<QString()> provider)
{
    // An empty provider restores the file dialog.
    pdfPath_ = provider ? std::move(provider) : std::function<QString()>(askForPdfPath);
}

void QtPrinter::setUseDefaultPrinter(bool use) { useDefaultPrinter_ = use; }

void QtPrinter::setFont(const QFont& font) { font_ = font; }

QString QtPrinter::suggestedPdfPath()
{
    // The name is the program name (or "打印" when that is empty), then "打印", then a yyyyMMdd-HHmmss
    // stamp, placed in userFilesFolder().
    const QString name = programName().isEmpty() ? QStringLiteral("打印") : programName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QDir(userFilesFolder()).filePath(QStringLiteral("%1-打印-%2.pdf").arg(name, stamp));
}

bool QtPrinter::jobOpen() const { return job_ != nullptr; }

// The destination is decided once, at the first print of a job. With a printer it is the printer;
// without one, "yes" plus a path means PDF, while "yes" plus cancel, or "no", drops the job.
QtPrinter::Job& QtPrinter::job()
{
    if (job_)
        return *job_;
    job_ = std::make_unique<Job>();
    const bool printerThere = useDefaultPrinter_ && !QPrinterInfo::defaultPrinter().isNull();
    if (!printerThere) {
        if (dialogs().question(QStringLiteral("没有找到默认打印机，无法打印。是否把打印内容保存为PDF文件？"))) {
            job_->pdfPath = pdfPath_ ? pdfPath_() : QString();
            job_->dropped = job_->pdfPath.isEmpty();
        } else {
            job_->dropped = true;
        }
    }
    return *job_;
}

void QtPrinter::printLine(const QList<TextItem>& items)
{
    Job& j = job();
    // A dropped job stays open, so later prints of the same job ask nothing and are discarded.
    if (!j.dropped)
        j.statements.append({false, items, QString()});
}

void QtPrinter::printText(const QString& text)
{
    Job& j = job();
    if (!j.dropped)
        j.statements.append({true, {}, text});
}

void QtPrinter::endJob() { finish(true); }

// Used by aboutToQuit and the destructor: it prints or writes the PDF but shows no message.
void QtPrinter::endJobQuietly() { finish(false); }

void QtPrinter::finish(bool tellUser)
{
    if (!job_)
        return;
    // job_ is emptied first, so jobOpen() is false and the next print starts a fresh job, even on
    // the early returns.
    const std::unique_ptr<Job> done = std::move(job_);
    if (done->dropped)
        return;

    PrintDevice output(done->pdfPath, programName());
    QPagedPaintDevice* device = output.device();
    device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(device)) {
        if (tellUser) {
            dialogs().message(output.toPdf()
                                  ? QStringLiteral("无法生成PDF文件 %1。").arg(QDir::toNativeSeparators(done->pdfPath))
                                  : QStringLiteral("无法在默认打印机上打印。"));
        }
        return;
    }
    // TextLayout measures the statements against this device and yields runs, each with a line
    // number and x position.
    TextLayout layout(font_, device);
    for (const Job::Statement& statement : done->statements) {
        if (statement.isText)
            layout.printText(statement.text);
        else
            layout.printLine(statement.items);
    }
    painter.setFont(layout.font());
    const double pageHeight = device->height();  // the page inside its margins
    const int linesPerPage = qMax(1, int(std::floor(pageHeight / layout.lineHeight())));
    int page = 0;
    for (const TextRun& run : layout.runs()) {
        const int runPage = run.line / linesPerPage;
        // Pages only advance, so a run whose line skips pages adds each page in between.
        while (page < runPage) {
            device->newPage();
            ++page;
        }
        const double baseline = (run.line % linesPerPage) * layout.lineHeight() + layout.ascent();
        painter.drawText(QPointF(run.x, baseline), run.text);
    }
    // The painter must end before output.finish() destroys the device.
    painter.end();

    const std::optional<QString> failure = output.finish();
    // A successful print on paper shows nothing; a PDF shows either its failure or the native path
    // it was saved to.
    if (output.toPdf() && tellUser)
        dialogs().message(
            failure ? *failure
                    : QStringLiteral("打印内容已保存为PDF文件：%1").arg(QDir::toNativeSeparators(done->pdfPath)));
}

}  // namespace platform
