// The shared module's helpers as the conversion utility binds them: its
// key filter beeps without a box, its FileExists is the pattern test, its
// folder warning carries the program's title.

#include "ConvHubTestSupport.h"
#include "conversion/hub/Global.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace convtest;

TEST(HubHelpers, KeyFilterBeepsOnly)
{
    Fixture fx;
    const QString digits = "0123456789";
    EXPECT_EQ(conv::Key_Filter(fx.hub, 56, digits, true), 56);
    EXPECT_EQ(conv::Key_Filter(fx.hub, 8, digits, true), 8);
    EXPECT_EQ(fx.prompts.beeps, 0);
    EXPECT_EQ(conv::Key_Filter(fx.hub, 'a', digits, true), 0);
    EXPECT_EQ(conv::Key_Filter(fx.hub, 13, digits, true), 0);
    EXPECT_EQ(conv::Key_Filter(fx.hub, 8, digits, false), 0);
    EXPECT_EQ(fx.prompts.beeps, 3);
    EXPECT_EQ(conv::Key_Filter(fx.hub, 'b', "ABC", true), 98);
    EXPECT_TRUE(fx.prompts.asked.isEmpty());
}

TEST(HubHelpers, ReplaceAllPassesOverCharacters)
{
    QString blanks = "a   b";
    conv::Replace_All(blanks, "  ", " ");
    EXPECT_EQ(blanks, "a  b");
    QString slashes = "\\\\\\\\";
    conv::Replace_All(slashes, "\\\\", "\\");
    EXPECT_EQ(slashes, "\\\\\\");
    QString none = "abc";
    conv::Replace_All(none, "x", "y");
    EXPECT_EQ(none, "abc");
}

TEST(HubHelpers, PatternFileExistsAndFolderWarning)
{
    Fixture fx;
    ASSERT_TRUE(QDir().mkpath(fx.program("d")));
    EXPECT_EQ(conv::FileExists(fx.program("d/*.su")), 0);
    ASSERT_TRUE(writeBytes(fx.program("d/x.SU"), "x"));
    EXPECT_EQ(conv::FileExists(fx.program("d/*.su")), 1);
    EXPECT_EQ(conv::FileExists(fx.program("d")), 0);
    EXPECT_EQ(conv::FileExists(QString()), 0);

    ASSERT_TRUE(QDir().mkpath(fx.program("my data")));
    ASSERT_TRUE(writeBytes(fx.program("my data/a.su"), "x"));
    QString folder;
    conv::Check_Folder_Name(fx.hub, fx.program("my data/a.su"), folder);
    EXPECT_EQ(folder, fx.program("my data/"));
    ASSERT_EQ(fx.prompts.asked.size(), 1);
    EXPECT_TRUE(fx.prompts.asked[0].startsWith("message|Dodaror Uvav ador Ezarava 1.0|" + fx.program("my data/")));
}
