// FileExists in its pattern form, Check_Folder_Name, Append_Files, Swap_Bytes16.

#include "common/FileHelpers.h"
#include "common/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace suite;

namespace {
// Creates or truncates the file and writes the given bytes. The open check reports the path, so a
// failure shows which file could not be made.
void writeBytes(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// The "<missing>" text makes an unreadable file compare unequal to any expected content, including
// empty content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The title is passed through unchanged; the recorded question must show it between the '|'
// separators.
const QString kTitle = QStringLiteral("Dodaror Uvav ador Ezarava 1.0");
} // namespace

// The pattern form returns 1 only when a visible regular file matches. Folders and hidden files
// never count. Names match regardless of letter case, and wildcards work only in the last path
// part.
TEST(FileExistsPattern, FilesPatternsFoldersHidden)
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/d";
    // mkpath also creates d, and the sub.su folder gives the *.su pattern a folder to skip.
    ASSERT_TRUE(QDir().mkpath(d + "/sub.su"));
    writeBytes(tmp.path() + "/shot1.su", "x");
    writeBytes(d + "/.x.su", "x");

    EXPECT_EQ(FileExists(tmp.path() + "/shot1.su", FileMatch::Pattern), 1);
    EXPECT_EQ(FileExists(tmp.path() + "/missing.su", FileMatch::Pattern), 0);
    EXPECT_EQ(FileExists(d, FileMatch::Pattern), 0);                   // a folder
    EXPECT_EQ(FileExists(d + "/.x.su", FileMatch::Pattern), 0);        // hidden
    EXPECT_EQ(FileExists(d + "/.x.su"), 1);                            // the literal form sees it
    EXPECT_EQ(FileExists(QString(), FileMatch::Pattern), 0);
    EXPECT_EQ(FileExists(d + "/*.su", FileMatch::Pattern), 0);         // only a folder and a hidden file match
    // x.SU differs from the pattern only in letter case. The next two checks show that case is
    // ignored and that '?' stands for exactly one character.
    writeBytes(d + "/x.SU", "x");
    EXPECT_EQ(FileExists(d + "/*.su", FileMatch::Pattern), 1);
    EXPECT_EQ(FileExists(d + "/?.Su", FileMatch::Pattern), 1);
    EXPECT_EQ(FileExists(d + "/x*.dat", FileMatch::Pattern), 0);
    EXPECT_EQ(FileExists(tmp.path() + "/*/x.SU", FileMatch::Pattern), 0);   // no wildcards in folders
    EXPECT_EQ(FileExists(d + "/*.su"), 0);                                   // the literal form never matches
}

// When the file exists, the folder becomes everything up to and including its last '/'. When it
// does not exist, the folder argument is left alone.
TEST(CheckFolderName, FolderOfAnExistingFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/d"));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/my data"));
    writeBytes(tmp.path() + "/d/shot1.su", "x");
    writeBytes(tmp.path() + "/my data/shot1.su", "x");

    // With no answers queued, the scripted double still records each question as "kind|title|text"
    // in asked, and its icon in icons.
    ScriptedPrompts prompts;
    QString folder = "kept";
    Check_Folder_Name(tmp.path() + "//d/shot1.su", folder, prompts, kTitle);
    EXPECT_EQ(folder, tmp.path() + "/d/");                       // doubled slashes made single
    EXPECT_TRUE(prompts.asked.isEmpty());

    // folder still holds the previous result here; the call overwrites it. Because this path has a
    // space, it also raises the only message so far.
    Check_Folder_Name(tmp.path() + "/my data/shot1.su", folder, prompts, kTitle);
    EXPECT_EQ(folder, tmp.path() + "/my data/");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.asked.value(0),
              "message|" + kTitle + "|" + tmp.path()
                  + "/my data/ path name contain a space, RASK module cannot work properly, you must "
                    "correct it using WINDOWS tools ");
    EXPECT_EQ(prompts.icons.front(), Icon::Critical);

    // Resetting to "kept" lets an untouched value be told apart from a result left over from an
    // earlier call.
    folder = "kept";
    Check_Folder_Name(tmp.path() + "/d/missing.su", folder, prompts, kTitle);
    EXPECT_EQ(folder, "kept");

    // The working directory is switched so that the bare name resolves to an existing file. It is
    // restored straight after the call, before any check runs.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path() + "/d"));
    Check_Folder_Name("shot1.su", folder, prompts, kTitle);
    QDir::setCurrent(old);
    EXPECT_EQ(folder, "sh");                                     // no '/': the first two characters
}

TEST(AppendFiles, InPlaceAndIntoAnotherFile)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath("a.su"), b = tmp.filePath("b.su"), out = tmp.filePath("out.su");
    writeBytes(a, "AAAA");
    writeBytes(b, "bb");

    QString error;
    // The output is the same file as the first input, so a grows in place from "AAAA" to "AAAAbb".
    EXPECT_TRUE(Append_Files(a, b, a, &error)) << error.toStdString();
    EXPECT_EQ(bytesOf(a), "AAAAbb");

    writeBytes(out, QByteArray(100, 'z'));                        // a longer file is replaced, not overlaid
    EXPECT_TRUE(Append_Files(a, b, out, &error));
    // a now holds "AAAAbb", so out gets "AAAAbb" plus "bb": 8 bytes, with all 100 'z' bytes gone.
    EXPECT_EQ(bytesOf(out), "AAAAbbbb");
    // Only a, b and out are in the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 3);   // no temporary file left

    // Writing into the second input is refused. The error names b.su, and b keeps its bytes.
    EXPECT_FALSE(Append_Files(a, b, b, &error));                  // output = second file
    EXPECT_TRUE(error.contains("b.su"));
    EXPECT_EQ(bytesOf(b), "bb");

    EXPECT_FALSE(Append_Files(a, tmp.filePath("none.su"), a, &error));
    EXPECT_TRUE(error.contains("none.su"));
    EXPECT_EQ(bytesOf(a), "AAAAbb");

    // If the first input is missing, out keeps the 8 bytes from before.
    EXPECT_FALSE(Append_Files(tmp.filePath("none.su"), b, out, &error));
    EXPECT_EQ(bytesOf(out), "AAAAbbbb");
}

// An in-place append that fails part way must cut the first file back to its old length.
TEST(AppendFiles, FailedInPlaceAppendCutsBack)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath("a.su"), big = tmp.filePath("big.su");
    writeBytes(a, "AAAA");
    // 3 << 20 is 3 MiB of 'b', which is three times the limit set below.
    writeBytes(big, QByteArray(3 << 20, 'b'));
    QString error;
    // A folder as the second input fails before a is touched.
    EXPECT_FALSE(Append_Files(a, tmp.path(), a, &error));   // a folder as the second file
    EXPECT_EQ(bytesOf(a), "AAAA");

    // A write that fails half-way: files may not grow past 1 MiB for a moment.
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, going past the size limit makes the write return an error instead of
    // ending the process. The old limit is saved here so it can be restored right after the call.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool appended = Append_Files(a, big, a, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(appended);
    EXPECT_TRUE(error.contains("a.su")) << error.toStdString();
    // The bytes written before the failure are cut off, so a is back to its 4 bytes.
    EXPECT_EQ(bytesOf(a), "AAAA");
}

// Values are signed 16-bit, so a swap that sets the top bit comes back negative. The last check
// confirms that swapping twice restores the value.
TEST(SwapBytes16, BothOrders)
{
    EXPECT_EQ(Swap_Bytes16(4660), 13330);   // 0x1234 -> 0x3412
    EXPECT_EQ(Swap_Bytes16(-2), -257);      // 0xFFFE -> 0xFEFF
    EXPECT_EQ(Swap_Bytes16(128), -32768);   // 0x0080 -> 0x8000
    EXPECT_EQ(Swap_Bytes16(Swap_Bytes16(-12345)), -12345);
}
