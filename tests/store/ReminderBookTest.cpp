#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "CompetingWriter.h"
#include "TempDir.h"
#include "store/EIniFileException.h"
#include "store/IniDocument.h"
#include "store/ReminderBook.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::CompetingWriter;
using testing::readFileBytes;
using testing::writeFileBytes;

class ReminderBookTest : public ::testing::Test {
protected:
    fs::path file() const { return dir_.filePath("Memvane.ini"); }
    void writeFile(const std::string& entries) const {
        writeFileBytes(file(), "[Reminders]\r\n" + entries);
    }
    std::string entries() const {
        const std::string bytes = readFileBytes(file());
        return bytes.substr(std::string("[Reminders]\r\n").size());
    }

    testing::TempDir dir_;
    ReminderBook book_{ReminderFileLocation{dir_.filePath("Memvane.ini"), false}};
};

TEST_F(ReminderBookTest, AddFilesAtTheWantedSecondOrTheNextFreeOneOfItsMinute) {
    EXPECT_EQ(book_.add("20250601140709", "a"), "20250601140709");
    EXPECT_EQ(book_.add("20250601140709", "b"), "20250601140710");
    EXPECT_EQ(book_.add("20250601140709", ""), "20250601140711");
    EXPECT_EQ(readFileBytes(file()),
              "[Reminders]\r\n20250601140709=a\r\n20250601140710=b\r\n20250601140711=\r\n");
}

TEST_F(ReminderBookTest, AFullMinuteFilesNothing) {
    std::string full;
    for (int second = 0; second < 60; ++second) {
        full += "202506011407" + std::string(second < 10 ? "0" : "") + std::to_string(second) +
                "=x\r\n";
    }
    full += "20250601150000=later\r\n";
    writeFile(full);
    EXPECT_THROW(book_.add("20250601140709", "one more"), FullMinuteError);
    EXPECT_THROW(book_.refile({"20250601150000"}, "20250601140709", "one more"), FullMinuteError);
    EXPECT_EQ(entries(), full);
}

// The reminder gives way to itself: it keeps its second, and goes last.
TEST_F(ReminderBookTest, RefileReplacesTheOldEntryInOneStep) {
    writeFile("20250601140709=a\r\n20250601140710=b\r\n20250601150000=c\r\n");
    EXPECT_EQ(book_.refile({"20250601140709", "a"}, "20250601140709", "a2"), "20250601140709");
    EXPECT_EQ(entries(), "20250601140710=b\r\n20250601150000=c\r\n20250601140709=a2\r\n");
    EXPECT_EQ(book_.refile({"20250601140709", "a2"}, "20250601140710", "a3"), "20250601140711");
    EXPECT_EQ(entries(), "20250601140710=b\r\n20250601150000=c\r\n20250601140711=a3\r\n");
}

TEST_F(ReminderBookTest, MoveKeepsTheTextAndFilesNothingForAVanishedReminder) {
    writeFile("20250601140709=Call Ann&#13;&#10;now\r\n20250601141900=b\r\n");
    EXPECT_EQ(book_.move("20250601140709", "20250601141900"), "20250601141901");
    EXPECT_EQ(entries(), "20250601141900=b\r\n20250601141901=Call Ann&#13;&#10;now\r\n");
    const std::string before = readFileBytes(file());
    EXPECT_EQ(book_.move("20250601140709", "20250601150000"), std::nullopt);
    EXPECT_EQ(readFileBytes(file()), before);
}

TEST_F(ReminderBookTest, DismissingAOneShotReminderRemovesIt) {
    writeFile("20250601140709=a\r\n20250601140710=b\r\n");
    EXPECT_EQ(book_.dismiss({"20250601140709", "a"}, "20250601150000"), std::nullopt);
    EXPECT_EQ(entries(), "20250601140710=b\r\n");
}

// The window's Delete Reminder and Remind Me Later act on the reminder as
// they showed it. One that another writer deleted, moved or gave another
// text since is not touched, and no text is filed for it: a deleted
// reminder would come back, a moved one would be filed twice.
struct ChangedMeanwhileRow {
    const char* name;
    const char* file;  // the entries when the change reads them
};

class ReminderChangedMeanwhileTest : public ReminderBookTest,
                                     public ::testing::WithParamInterface<ChangedMeanwhileRow> {
protected:
    // Each change on the reminder shown as 09:00 "Call Ann"; raises.
    static void refile(ReminderBook& book) {
        book.refile({"20250601090000", "Call Ann"}, "20250601110000", "Call Ann, typed");
    }
    static void dismiss(ReminderBook& book) {
        book.dismiss({"20250601090000", "Call Ann"}, "20250601100000");
    }
};

TEST_P(ReminderChangedMeanwhileTest, RefileAndDismissWriteNothing) {
    for (void (*change)(ReminderBook&) : {&refile, &dismiss}) {
        writeFile(GetParam().file);
        const std::string before = readFileBytes(file());
        EXPECT_THROW(change(book_), ReminderChangedError);
        EXPECT_EQ(readFileBytes(file()), before);
    }
}

// The change that the window's commands run into: `memvane --move` or
// `--delete` from a shell that cannot reach the running program, while the
// command waits for the file's lock.
TEST_P(ReminderChangedMeanwhileTest, AChangeThatAnotherWriterMakesWhileTheCommandWaitsCounts) {
    for (void (*change)(ReminderBook&) : {&refile, &dismiss}) {
        writeFile("20250601090000=Call Ann\r\n20250601120000=Lunch\r\n");
        const std::string wanted = "[Reminders]\r\n" + std::string(GetParam().file);
        CompetingWriter other(file(),
                              [&](IniDocument& document) { document = IniDocument(wanted); });
        ASSERT_TRUE(other.holdsLock());
        EXPECT_THROW(change(book_), ReminderChangedError);
        EXPECT_TRUE(other.editedWhileQueued());
        EXPECT_EQ(readFileBytes(file()), wanted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReminderChangedMeanwhileTest,
    ::testing::Values(
        ChangedMeanwhileRow{"Deleted", "20250601120000=Lunch\r\n"},
        ChangedMeanwhileRow{"Moved", "20250601120000=Lunch\r\n20250601113000=Call Ann\r\n"},
        ChangedMeanwhileRow{"TextChanged",
                            "20250601090000=Call Ann at 10\r\n20250601120000=Lunch\r\n"}),
    [](const ::testing::TestParamInfo<ChangedMeanwhileRow>& row) {
        return std::string(row.param.name);
    });

// The reminder as shown is still there, whatever another writer did to the
// others: the change is made.
TEST_F(ReminderBookTest, ChangesToOtherRemindersMeanwhileDoNotCount) {
    writeFile("20250601090000=Call Ann\r\n");
    CompetingWriter other(file(), [](IniDocument& document) {
        document.setKey(kRemindersSection, "20250601120000", "Lunch");
    });
    ASSERT_TRUE(other.holdsLock());
    EXPECT_EQ(book_.refile({"20250601090000", "Call Ann"}, "20250601110000", "Call Ann!"),
              "20250601110000");
    EXPECT_TRUE(other.editedWhileQueued());
    EXPECT_EQ(entries(), "20250601120000=Lunch\r\n20250601110000=Call Ann!\r\n");
}

// Delete Reminder says why it could not delete: the reminder stays in the
// file, and the window with it.
TEST_F(ReminderBookTest, DismissRaisesWhenTheFileCannotBeChanged) {
    writeFile("20250601140709=a\r\n");
    const std::string before = readFileBytes(file());
    fs::permissions(dir_.path(), fs::perms(0555));
    try {
        book_.dismiss({"20250601140709", "a"}, "20250601150000");
        ADD_FAILURE() << "dismiss did not raise";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + file().string() + ": the folder " +
                                    dir_.path().string() + " is read-only");
    }
    fs::permissions(dir_.path(), fs::perms(0755));
    EXPECT_EQ(readFileBytes(file()), before);
}

TEST_F(ReminderBookTest, CancelSaysWhetherTheReminderWasThere) {
    EXPECT_FALSE(book_.cancel("20250601140709"));
    EXPECT_FALSE(fs::exists(file()));
    writeFile("20250601140709=a\r\n20250601140710=b\r\n");
    const std::string before = readFileBytes(file());
    EXPECT_FALSE(book_.cancel("20250601140711"));
    EXPECT_EQ(readFileBytes(file()), before);
    EXPECT_TRUE(book_.cancel("20250601140709"));
    EXPECT_EQ(entries(), "20250601140710=b\r\n");
}

// Unlike remove, which the window's Delete Reminder uses, cancel tells a
// file that cannot be changed; it stays as it was.
TEST_F(ReminderBookTest, CancelRaisesWhenTheFileCannotBeChanged) {
    writeFile("20250601140709=a\r\n");
    const std::string before = readFileBytes(file());
    fs::permissions(dir_.path(), fs::perms(0555));
    EXPECT_THROW(book_.cancel("20250601140709"), EIniFileException);
    fs::permissions(dir_.path(), fs::perms(0755));
    EXPECT_EQ(readFileBytes(file()), before);
}

// The reminder that another writer removes while cancel waits for the lock
// was not there for cancel, which writes nothing.
TEST_F(ReminderBookTest, CancelOfAReminderRemovedMeanwhileFindsNone) {
    writeFile("20250601100000=Dentist\r\n");
    CompetingWriter other(file(), [](IniDocument& document) {
        document.deleteKey(kRemindersSection, "20250601100000");
    });
    ASSERT_TRUE(other.holdsLock());
    EXPECT_FALSE(book_.cancel("20250601100000"));
    EXPECT_TRUE(other.editedWhileQueued());
    EXPECT_EQ(entries(), "");
}

TEST_F(ReminderBookTest, DueReminderIsTheFirstDueInFileOrderOrTheRequestedOne) {
    writeFile("20250601150000=later\r\n20250601090000=nine\r\n20250601080000=Eight&#33;\r\n");
    const std::optional<DueReminder> first = book_.dueReminder("20250601100000");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, "20250601090000");
    EXPECT_EQ(first->line, "20250601090000=nine");
    EXPECT_EQ(first->storedText, "nine");
    const std::optional<DueReminder> requested =
        book_.dueReminder("20250601100000", "20250601080000");
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->storedText, "Eight&#33;");
    EXPECT_FALSE(book_.dueReminder("20250601080000"));
}

// A reminder is read by its key whether it is due or not, as the lookup by
// key gives its text: a repeated key's first value, none for a longer
// hand-edited key.
TEST_F(ReminderBookTest, FiledReminderIsReadByItsKeyDueOrNot) {
    writeFile(
        "20990101090000=ahead\r\n20250601080000=Eight&#33;\r\n20990101090000=again\r\n"
        "20990202090000x=hand-edited\r\n");
    const std::optional<DueReminder> ahead = book_.filedReminder("20990101090000");
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->key, "20990101090000");
    EXPECT_EQ(ahead->line, "20990101090000=ahead");
    EXPECT_EQ(ahead->storedText, "ahead");
    const std::optional<DueReminder> due = book_.filedReminder("20250601080000");
    ASSERT_TRUE(due);
    EXPECT_EQ(due->storedText, "Eight&#33;");
    const std::optional<DueReminder> handEdited = book_.filedReminder("20990202090000");
    ASSERT_TRUE(handEdited);
    EXPECT_EQ(handEdited->line, "20990202090000x=hand-edited");
    EXPECT_EQ(handEdited->storedText, "");
    EXPECT_FALSE(book_.filedReminder("20990101090001"));
    EXPECT_FALSE(book_.filedReminder(""));
}

TEST(ReminderBookFolderTest, APerUserFileGetsItsFolderOnTheFirstChangeOnly) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("data") / "memvane" / "Memvane.ini";
    ReminderBook book(ReminderFileLocation{file, true});
    EXPECT_FALSE(book.dueReminder("20990101000000"));
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_EQ(book.add("20250601140709", "a"), "20250601140709");
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
}

// Another writer files the very second that a change wants while the change
// waits for the lock: the change sees it, since it chooses its second from
// the file as read under the lock, and takes the next free one.
TEST_F(ReminderBookTest, ASecondFiledMeanwhileByAnotherWriterIsNeverOverwritten) {
    struct Change {
        const char* name;
        std::function<std::optional<std::string>(ReminderBook&)> run;
    };
    for (const Change& change : {
             Change{"Add", [](ReminderBook& book) { return book.add("20250601140709", "mine"); }},
             Change{"Refile",
                    [](ReminderBook& book) {
                        return book.refile({"20250601100000", "mine"}, "20250601140709", "mine");
                    }},
             Change{
                 "Move",
                 [](ReminderBook& book) { return book.move("20250601100000", "20250601140709"); }},
         }) {
        SCOPED_TRACE(change.name);
        writeFile("20250601100000=mine\r\n");
        CompetingWriter other(file(), [](IniDocument& document) {
            document.setKey(kRemindersSection, "20250601140709", "theirs");
        });
        ASSERT_TRUE(other.holdsLock());
        EXPECT_EQ(change.run(book_), "20250601140710");
        EXPECT_TRUE(other.editedWhileQueued());
        const std::string now = entries();
        EXPECT_NE(now.find("20250601140709=theirs\r\n"), std::string::npos) << now;
        EXPECT_NE(now.find("20250601140710=mine\r\n"), std::string::npos) << now;
    }
}

// A reminder that another writer removes while the notification's "Remind
// me in 10 minutes" waits for the lock is not brought back with no text.
TEST_F(ReminderBookTest, AReminderRemovedMeanwhileIsNotMoved) {
    writeFile("20250601100000=Dentist\r\n");
    CompetingWriter other(file(), [](IniDocument& document) {
        document.deleteKey(kRemindersSection, "20250601100000");
    });
    ASSERT_TRUE(other.holdsLock());
    EXPECT_EQ(book_.move("20250601100000", "20250601101000"), std::nullopt);
    EXPECT_TRUE(other.editedWhileQueued());
    EXPECT_EQ(entries(), "");
}

TEST_F(ReminderBookTest, AFileThatCannotBeWrittenRaisesTheUsualMessage) {
    fs::create_directory(file());
    try {
        book_.add("20250601140709", "a");
        ADD_FAILURE() << "add did not raise";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(),
                  "Unable to write to " + file().string() + ": it is not a regular file");
    }
}

}  // namespace
}  // namespace memvane
