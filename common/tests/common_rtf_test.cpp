// The RTF text reader behind the rich-text boxes.

#include "common/RtfText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suite;

TEST(RtfText, TextWithoutFormatting)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue128;}"
        "{\\info{\\title Hidden}}{\\*\\generator Nobody;}\\f0\\fs20 {\\b Title\\par}"
        "Line one\\line two\\tab x\\par caf\\'e9 \\{braces\\} back\\\\slash \\u8212? dash\\par}";
    EXPECT_EQ(rtfToPlainText(rtf),
              QString::fromUtf8("Title\nLine one\ntwo\tx\ncaf\u00e9 {braces} back\\slash \u2014 dash\n"));
}

TEST(RtfText, UnicodeReplacementCount)
{
    // \uc2: two replacement characters follow each \u; a \'hh counts as one
    EXPECT_EQ(rtfToPlainText("{\\rtf1\\uc2\\u233\\'3f\\'3fa\\u-10179\\'3f\\'3f\\u-8704??}"),
              QString::fromUtf8("\u00e9a") + QChar(0xD83D) + QChar(0xDE00));
}

// Broken input ends or skips quietly rather than failing. Examples: a cut-off hex escape, stray
// closing braces, 100000 unclosed groups, \bin5 consuming the five brace bytes as data, and an
// overlong control word.
TEST(RtfText, DamagedInputIsPassedOver)
{
    EXPECT_EQ(rtfToPlainText("{\\rtf1 cut here \\'4"), QStringLiteral("cut here "));
    EXPECT_EQ(rtfToPlainText("}}}{\\rtf1 a}}} b"), QStringLiteral("a"));   // text outside the document is dropped
    EXPECT_EQ(rtfToPlainText(QByteArray(100000, '{') + "x"), QStringLiteral("x"));
    EXPECT_EQ(rtfToPlainText("{\\rtf1 \\bin5 {{{{}after}"), QStringLiteral("after"));
    EXPECT_EQ(rtfToPlainText("{\\rtf1 \\verylongcontrolwordthatgoesonandonandonforeverandever1234567890123 x}"),
              QStringLiteral("x"));
}

// A file counts as RTF even with spaces before {\rtf. The plain file's lone byte 0xE9 still comes
// out as é. A missing file gives no value and an error naming it.
TEST(RtfText, FilesOfBothKinds)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath("a.rtf"), txt = dir.filePath("b.txt");
    {
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("  {\\rtf1 Manual\\par}");
        QFile g(txt);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("plain caf\xe9");
    }
    EXPECT_EQ(readRichTextFile(rtf).value_or("?"), QStringLiteral("Manual\n"));
    EXPECT_EQ(readRichTextFile(txt).value_or("?"), QString::fromUtf8("plain caf\u00e9"));
    QString error;
    EXPECT_FALSE(readRichTextFile(dir.filePath("missing.rtf"), &error));
    EXPECT_TRUE(error.contains("missing.rtf"));
}
