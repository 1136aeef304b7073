/*
 * Checks IniDocument::deleteKeys on whole file texts. A row gives the text before, the keys to
 * drop from the "Repeat" section and the exact bytes wanted after, so line ends, comments and
 * neighbouring sections are compared too. The returned flag must agree with whether the bytes
 * changed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "store/IniDocument.h"

namespace memvane {
namespace {

struct DeleteKeysCase {
    const char* name;
    const char* before;
    // The views point at string literals, which outlive the table.
    std::set<std::string_view> dropped;
    const char* after;
};

// GoogleTest prints a failing parameter through this operator; otherwise it would fall back to
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DeleteKeysCase& c) {
    return out << c.name;
}

class DeleteKeysTest : public ::testing::TestWithParam<DeleteKeysCase> {};

TEST_P(DeleteKeysTest, RemovesThePickedLinesAndAnEmptiedHeader) {
    const DeleteKeysCase& c = GetParam();
    IniDocument document(c.before);
    const bool changed = document.deleteKeys(
        "Repeat", [&](std::string_view key) { return c.dropped.contains(key); });
    EXPECT_EQ(document.bytes(), c.after);
    // The view makes this a comparison of contents; two char pointers would be compared by
    // address.
    EXPECT_EQ(changed, std::string_view(c.before) != c.after);
}

// A header goes once no line is left below it, even when no key was picked:
// "EmptyHeaderAtTheEndGoes" drops nothing, yet expects a change. A comment or blank line counts as
// content and keeps the header.
INSTANTIATE_TEST_SUITE_P(
    Files, DeleteKeysTest,
    ::testing::Values(
        DeleteKeysCase{"PickedLinesOnly",
                       "[Reminders]\r\nx=a\r\n[Repeat]\r\nx=1\r\ny=2\r\nz=3\r\n[Other]\r\ny=9\r\n",
                       {"y", "z"},
                       "[Reminders]\r\nx=a\r\n[Repeat]\r\nx=1\r\n[Other]\r\ny=9\r\n"},
        DeleteKeysCase{"EmptiedSectionLosesItsHeader",
                       "[Reminders]\r\nx=a\r\n[Repeat]\r\nx=1\r\ny=2\r\n[Other]\r\ny=9\r\n",
                       {"x", "y"},
                       "[Reminders]\r\nx=a\r\n[Other]\r\ny=9\r\n"},
        DeleteKeysCase{"EmptyHeaderAtTheEndGoes",
                       "[Reminders]\r\nx=a\r\n[Repeat]\r\n",
                       {},
                       "[Reminders]\r\nx=a\r\n"},
        DeleteKeysCase{"ACommentKeepsTheHeader",
                       "[Repeat]\r\n; mine\r\nx=1\r\n",
                       {"x"},
                       "[Repeat]\r\n; mine\r\n"},
        DeleteKeysCase{
            "ABlankLineKeepsTheHeader", "[Repeat]\r\nx=1\r\n\r\n", {"x"}, "[Repeat]\r\n\r\n"},
        DeleteKeysCase{"OnlyTheFirstSectionOfTheName",
                       "[Repeat]\r\nx=1\r\n[Repeat]\r\nx=2\r\n",
                       {"x"},
                       "[Repeat]\r\nx=2\r\n"},
        DeleteKeysCase{
            "LastLineWithoutLineEnd", "[Repeat]\r\nx=1\r\ny=2", {"y"}, "[Repeat]\r\nx=1\r\n"},
        DeleteKeysCase{"BlanksAroundTheKey", "[Repeat]\n  x = 1\nz=3\n", {"x"}, "[Repeat]\nz=3\n"},
        DeleteKeysCase{"NoSuchSection", "[Reminders]\r\nx=a\r\n", {"x"}, "[Reminders]\r\nx=a\r\n"},
        DeleteKeysCase{"NothingPicked", "[Repeat]\r\nx=1\r\n", {"y"}, "[Repeat]\r\nx=1\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane
