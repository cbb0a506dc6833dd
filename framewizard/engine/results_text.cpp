// SPDX-License-Identifier: GPL-3.0-or-later
#include "framewizard/engine/results_text.h"

#include "common/numbers.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace framewizard::engine {

namespace {

// Appends the pieces one by one (cheaper than a chain of temporaries).
template <typename... Pieces> std::string joined(const Pieces&... pieces)
{
    // Each piece is appended in argument order, so the pieces must be string-like values that
    // std::string::append accepts.
    std::string out;
    (out.append(pieces), ...);
    return out;
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

}  // namespace

std::string list1Heading()
{
    return joined(std::string(" "), std::string("node"), std::string("      R(角位移)      "),
                  std::string("                  U(水平线位移)            "),
                  std::string("                V(竖向线位移)"));
}

std::string list2Heading()
{
    return joined(std::string(" K杆号"), std::string("      XP(截面位置)"), std::string("             N(轴力)"),
                  std::string("                M(弯矩)"), std::string("                    Q(翦力)"));
}

std::string nodeLine(double node, double r, double u, double v)
{
    // The gaps between fields are fixed runs of blanks (1, 6, 12, 20), so how the columns line up
    // depends on the width signedText gives each number.
    return joined(blanks(1), common::signedText(node), blanks(6), common::signedText(r), blanks(12),
                  common::signedText(u), blanks(20), common::signedText(v));
}

std::string sectionLine(double member, double xp, double n, double m, double q)
{
    return joined(blanks(2), common::signedText(member), blanks(7), common::signedText(xp), blanks(18),
                  common::signedText(n), blanks(9), common::signedText(m), blanks(12), common::signedText(q));
}

namespace {

// Index 0, the heading, is never written. An index at or past items.size() writes an empty quoted
// record. For example, with three items and last = 3 it writes items[1], items[2] and then "".
void appendRecords(std::string& out, const std::vector<std::string>& items, std::size_t last)
{
    for (std::size_t i = 1; i <= last; ++i) {
        out += '"';
        if (i < items.size())
            out += items[i];
        out += "\"\r\n";
    }
}

}  // namespace

std::string resultsFileText(const std::vector<std::string>& list1Items, const std::vector<std::string>& list2Items)
{
    std::string out;
    // With a heading plus 5 node lines (size 6), records 1..6 are written: the 5 lines and one
    // empty record.
    appendRecords(out, list1Items, list1Items.size());
    // With a heading plus 3 section lines (size 4), records 1..5 are written: the 3 lines and then
    // two empty records.
    appendRecords(out, list2Items, list2Items.size() + 1);
    return out;
}

std::string resultsFilePath(const std::string& home)
{
#ifdef _WIN32
    (void)home;
    return "D:\\WTG1\\STATES.text";
#else
    return home + "/WTG1/STATES.text";
#endif
}

std::optional<FileWriteError> writeResultsFile(const std::string& path, const std::string& content)
{
    namespace fs = std::filesystem;
    const fs::path file = common::pathFromUtf8(path);
    const fs::path folder = file.parent_path();
    // Every failure message names the path and the problem text. When an older results file
    // survives, one more sentence says it is unchanged.
    auto fail = [&](common::FileFailure failure, bool oldFileKept) {
        std::string message = "无法写入结果文件 " + path + "：" + common::problemText(failure.problem) + "。";
        if (oldFileKept)
            message += "原有文件未改动。";
        return FileWriteError{path, std::move(failure), oldFileKept, std::move(message)};
    };
    std::error_code ec;
    // A path with no parent folder skips folder creation entirely.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        // If create_directories reports no error, the folder is checked again, and this second
        // check writes its own error into ec. If creation failed, the check is skipped by
        // short-circuit.
        if (ec || !fs::is_directory(folder, ec)) {
            // A file in the folder's place (EEXIST) reads as a missing folder.
            const std::error_condition why = ec.default_error_condition();
            // Only generic-category errors other than EEXIST are mapped through failureFromErrno.
            // No error code, another category, or EEXIST all report NoFolder.
            const bool known = ec && why.category() == std::generic_category() && why.value() != EEXIST;
            return fail(known ? common::failureFromErrno(why.value())
                              : common::FileFailure{common::FileProblem::NoFolder, {}},
                        false);
        }
    }
    // The result is taken before replacing; if exists itself fails, the file counts as absent.
    const bool existed = fs::exists(file, ec);
    if (auto failure = common::replaceFileContent(file, content))
        return fail(*failure, existed && !fs::is_directory(file, ec));
    return std::nullopt;
}

}  // namespace framewizard::engine
