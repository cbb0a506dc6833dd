// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/model/project_file.h"

#include "common/file_replace.h"
#include "common/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace frameproject {

std::filesystem::path ProjectPath(const std::filesystem::path& folder, std::string_view projectName)
{
    std::string file(projectName);
    file += ".txt";
    // The name is taken as UTF-8 and converted to a path, so non-ASCII project names map to the
    // matching file name.
    return folder / common::pathFromUtf8(file);
}

// ---------------------------------------------------------------- writing

namespace {

void appendNumber(std::string& out, double value) { out += common::plainText(value); }

void endLine(std::string& out) { out += "\r\n"; }

}  // namespace

std::string ProjectText(const ProjectModel& m)
{
    std::string out;
    // Negative counts are clamped to 0 so the loops below write no entries for them. The header
    // line still writes the counts as stored.
    const auto nj = static_cast<std::size_t>(m.NJ < 0 ? 0 : m.NJ);
    const auto ns = static_cast<std::size_t>(m.NS < 0 ? 0 : m.NS);
    const auto ne = static_cast<std::size_t>(m.NE < 0 ? 0 : m.NE);
    const auto npj = static_cast<std::size_t>(m.NPJ < 0 ? 0 : m.NPJ);
    const auto npf = static_cast<std::size_t>(m.NPF < 0 ? 0 : m.NPF);
    // The reserve is only an estimate of about 24 characters per number and does not limit the
    // output.
    out.reserve(64 + 24 * (2 * nj + 4 * (ns + ne + npf) + 2 * npj));

    const std::int16_t counts[] = {m.NE, m.NJ, m.NS, m.NPJ, m.NPF};
    for (std::size_t i = 0; i < 5; ++i) {
        if (i != 0)
            out += ' ';
        appendNumber(out, counts[i]);
    }
    endLine(out);
    // The X line and the Y line both put one blank before every value, including the first, and
    // end with CR LF.
    for (const Vector1<double>* coordinates : {&m.X, &m.Y}) {
        for (std::size_t i = 1; i <= nj; ++i) {
            out += ' ';
            appendNumber(out, coordinates->value(i));
        }
        endLine(out);
    }
    // The first field has no leading blank, and each later field follows one blank. The 16-bit
    // fields are converted to double so that every number goes through the same plainText
    // formatting.
    auto row = [&out](auto first, auto... rest) {
        appendNumber(out, static_cast<double>(first));
        ((out += ' ', appendNumber(out, static_cast<double>(rest))), ...);
        endLine(out);
    };
    for (std::size_t s = 1; s <= ns; ++s)
        row(m.JS.value(s, 1), m.JS.value(s, 2), m.JS.value(s, 3), m.JS.value(s, 4));
    // Each element line joins the two node numbers from JE with EA and EI of the same element.
    for (std::size_t e = 1; e <= ne; ++e)
        row(m.JE.value(e, 1), m.JE.value(e, 2), m.EA.value(e), m.EI.value(e));
    for (std::size_t j = 1; j <= npj; ++j)
        row(m.PJ.value(j, 1), m.PJ.value(j, 2));
    for (std::size_t j = 1; j <= npf; ++j)
        row(m.PF.value(j, 1), m.PF.value(j, 2), m.PF.value(j, 3), m.PF.value(j, 4));
    return out;
}

std::optional<SaveError> SaveProject(const ProjectModel& model, const std::filesystem::path& folder)
{
    const std::filesystem::path target = ProjectPath(folder, model.ProjectName);
    // Table sizes are checked first, so a refused model never touches the disk.
    if (auto sizes = CheckTableSizes(model)) {
        std::string message = "工程文件 ";
        message += common::utf8FromPath(target);
        message += " 未保存：";
        message += sizes->message;
        return SaveError{message};
    }

    // Written beside the file and renamed over it in one step, so the old
    // project survives any failure; a link is written through, the file's
    // permissions stay, and a read-only file is refused untouched.
    std::error_code ec;
    // Whether a file existed is recorded before the write. The error_code overload reports false
    // rather than throwing on a filesystem error.
    const bool existed = std::filesystem::exists(target, ec);
    if (auto failure = common::replaceFileContent(target, ProjectText(model))) {
        std::string message = "工程文件 ";
        message += common::utf8FromPath(target);
        message += " 保存失败（";
        message += common::problemText(failure->problem);
        message += "），原有文件未改动。";
        // oldFileKept is set only when an ordinary file, not a directory, was there before the
        // failed write.
        return SaveError{message, *failure, existed && !std::filesystem::is_directory(target, ec)};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- reading

namespace {

// Commas and tabs count as separators as well as blanks and line ends, so "1,2\t3" gives three
// tokens.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// Splits the text into number tokens one at a time.
class TokenStream
{
public:
    // Only a view is kept, so the text must stay alive while tokens are taken.
    explicit TokenStream(std::string_view text) : text_(text) {}

    // The next token, or nullopt at the end of the text.
    std::optional<std::string_view> next()
    {
        // Runs of separators are skipped, so "1,,2" yields "1" then "2", and a text of separators
        // only yields nullopt.
        while (pos_ < text_.size() && isSeparator(text_[pos_]))
            ++pos_;
        if (pos_ >= text_.size())
            return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSeparator(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

const char* sectionName(LoadSection section)
{
    switch (section) {
    // Dimensioning shares its name with ControlNumbers, because both failures concern the control
    // numbers.
    case LoadSection::None: return "";
    case LoadSection::File: return "文件";
    case LoadSection::ControlNumbers: return "控制参数";
    case LoadSection::Dimensioning: return "控制参数";
    case LoadSection::X: return "结点X坐标";
    case LoadSection::Y: return "结点Y坐标";
    case LoadSection::SpecialNodes: return "特殊结点";
    case LoadSection::Elements: return "单元数据";
    case LoadSection::NodalLoads: return "结点荷载";
    case LoadSection::MemberLoads: return "杆上荷载";
    }
    return "";
}

// A token shown in a message: printable ASCII only, at most 20 characters.
std::string shownToken(std::string_view token)
{
    std::string shown;
    // Every byte outside printable ASCII becomes '?', including each byte of a UTF-8 character.
    // More than 20 characters are cut and followed by "...".
    for (char c : token.substr(0, 20)) {
        const auto u = static_cast<unsigned char>(c);
        shown += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (token.size() > 20)
        shown += "...";
    return shown;
}

// A reader holds the model being filled, the token stream and the report. Callers set the position
// with at() before each read, so that stop() can name where reading ended.
class Reader
{
public:
    Reader(ProjectModel& model, std::string_view text) : model_(model), tokens_(text) {}

    LoadReport run();

private:
    // Reads one number for (section, entry, field); false when reading stops.
    bool real(double& out);
    bool int16(std::int16_t& out);
    void at(LoadSection section, std::size_t entry, std::size_t field)
    {
        report_.section = section;
        report_.entry = entry;
        report_.field = field;
    }
    // An entry or field of 0 is left out of the position. For example, section X, entry 3, field 0
    // names only the section and item 3.
    void stop(const std::string& reason)
    {
        std::string where = std::string("工程文件读到") + sectionName(report_.section);
        if (report_.entry != 0)
            where += "第" + std::to_string(report_.entry) + "项";
        if (report_.field != 0)
            where += "的第" + std::to_string(report_.field) + "个数";
        report_.message = where + "时中断：" + reason + "。后面的数据没有读入，保存前请检查。";
    }

    ProjectModel& model_;
    TokenStream tokens_;
    LoadReport report_;
};

bool Reader::real(double& out)
{
    const auto token = tokens_.next();
    if (!token) {
        stop("文件提前结束");
        return false;
    }
    const auto value = common::parseStrict(*token);
    // Infinite or NaN results are refused like non-numbers. parseLenient only picks the message,
    // telling an out-of-range value such as "1e999" apart from text that is not a number.
    if (!value || !std::isfinite(*value)) {
        const bool huge = std::isinf(common::parseLenient(*token));
        stop("“" + shownToken(*token) + (huge ? "”超出数值范围" : "”不是数字"));
        return false;
    }
    out = *value;
    return true;
}

bool Reader::int16(std::int16_t& out)
{
    double value = 0;
    if (!real(value))
        return false;
    // A value that does not round into -32768..32767 stops reading, and the message shows the
    // value as read.
    const auto rounded = common::roundToInt16(value);
    if (!rounded) {
        stop(common::plainText(value) + " 超出整数范围 -32768..32767");
        return false;
    }
    out = *rounded;
    return true;
}

LoadReport Reader::run()
{
    ProjectModel& m = model_;
    // The counts and ProjectLoaded are cleared first. When reading fails among the control
    // numbers, the counts already read stay and the rest remain 0.
    m.NE = m.NJ = m.NS = m.NPJ = m.NPF = 0;
    m.ProjectLoaded = 0;

    std::int16_t* counts[] = {&m.NE, &m.NJ, &m.NS, &m.NPJ, &m.NPF};
    for (std::size_t i = 0; i < 5; ++i) {
        at(LoadSection::ControlNumbers, 0, i + 1);
        // Each count is read straight into the model in file order: NE NJ NS NPJ NPF.
        if (!int16(*counts[i]))
            return report_;
    }
    at(LoadSection::Dimensioning, 0, 0);
    // A refusal from DimensionTables leaves the tables unchanged, so ProjectLoaded stays 0.
    if (auto error = DimensionTables(m)) {
        stop(error->message);
        return report_;
    }
    // From here on the tables belong to this file.
    m.ProjectLoaded = 1;

    // After DimensionTables each table has exactly its count of entries, so the unchecked
    // operator() below stays in range.
    const auto nj = static_cast<std::size_t>(m.NJ);
    for (std::size_t i = 1; i <= nj; ++i) {
        at(LoadSection::X, i, 0);
        // Values go straight into the tables. On a failure, the earlier entries stay and the later
        // ones keep the 0 from dimensioning.
        if (!real(m.X(i)))
            return report_;
    }
    for (std::size_t i = 1; i <= nj; ++i) {
        at(LoadSection::Y, i, 0);
        if (!real(m.Y(i)))
            return report_;
    }
    for (std::size_t s = 1; s <= static_cast<std::size_t>(m.NS); ++s) {
        for (std::size_t k = 1; k <= 4; ++k) {
            at(LoadSection::SpecialNodes, s, k);
            if (!int16(m.JS(s, k)))
                return report_;
        }
    }
    // Fields 1 and 2 are the node numbers, read as 16-bit integers; fields 3 and 4 are EA and EI,
    // read as reals.
    for (std::size_t e = 1; e <= static_cast<std::size_t>(m.NE); ++e) {
        at(LoadSection::Elements, e, 1);
        if (!int16(m.JE(e, 1)))
            return report_;
        at(LoadSection::Elements, e, 2);
        if (!int16(m.JE(e, 2)))
            return report_;
        at(LoadSection::Elements, e, 3);
        if (!real(m.EA(e)))
            return report_;
        at(LoadSection::Elements, e, 4);
        if (!real(m.EI(e)))
            return report_;
    }
    for (std::size_t j = 1; j <= static_cast<std::size_t>(m.NPJ); ++j) {
        for (std::size_t k = 1; k <= 2; ++k) {
            at(LoadSection::NodalLoads, j, k);
            if (!real(m.PJ(j, k)))
                return report_;
        }
    }
    for (std::size_t j = 1; j <= static_cast<std::size_t>(m.NPF); ++j) {
        for (std::size_t k = 1; k <= 4; ++k) {
            at(LoadSection::MemberLoads, j, k);
            if (!real(m.PF(j, k)))
                return report_;
        }
    }
    // The report is reset so that a complete read carries no section, position or message. Any
    // tokens after the last member load are never read.
    report_ = LoadReport{};
    report_.complete = true;
    return report_;
}

}  // namespace

LoadReport ParseProject(ProjectModel& model, std::string_view text) { return Reader(model, text).run(); }

LoadReport LoadProject(ProjectModel& model, const std::filesystem::path& folder)
{
    // The counts are cleared before the file is opened. A file that cannot be opened therefore
    // leaves counts of 0 and ProjectLoaded 0, while the tables keep their earlier contents.
    model.NE = model.NJ = model.NS = model.NPJ = model.NPF = 0;
    model.ProjectLoaded = 0;
    const std::filesystem::path path = ProjectPath(folder, model.ProjectName);
    // Binary mode keeps CR LF as it is, and the tokenizer treats both bytes as separators.
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // A directory with the project's name is refused in the same way as a file that cannot be
    // opened.
    if (!in || std::filesystem::is_directory(path, ec)) {
        LoadReport report;
        report.section = LoadSection::File;
        report.message = "工程文件 " + path.string() + " 无法打开，没有读入任何数据。";
        return report;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() marks a real read error. Reaching the end of the file is the normal way the read
    // stops.
    if (in.bad()) {
        LoadReport report;
        report.section = LoadSection::File;
        report.message = "工程文件 " + path.string() + " 读取出错，没有读入任何数据。";
        return report;
    }
    return ParseProject(model, text);
}

}  // namespace frameproject
