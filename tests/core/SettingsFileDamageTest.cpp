#include "FixtureFiles.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

// A settings file holding invalid UTF-8 made JUCE's XML reader read past the end of the text (a
// heap overflow found by fuzz_settings) every time an instance was created.
TEST (SettingsFileDamage, InvalidUtf8ReadsAsTheDefaultScale)
{
    const auto file = vexolot::settings::getSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (vexolot::test::fixtureFile ("settings/invalid-utf8.xml").copyFileTo (file));

    EXPECT_EQ (vexolot::settings::loadUiScale(), 1.0f);

    // The file is still usable afterwards.
    vexolot::settings::saveUiScale (0.85f);
    EXPECT_FLOAT_EQ (vexolot::settings::loadUiScale(), 0.85f);
    file.deleteFile();
}

// Nesting deep enough to overflow the reader's stack is refused before reading.
TEST (SettingsFileDamage, DeeplyNestedFileReadsAsTheDefaultScale)
{
    const auto file = vexolot::settings::getSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<VexolotSettings uiScale=\"0.85\">" + juce::String::repeatedString ("<a>", 20000)));

    EXPECT_EQ (vexolot::settings::loadUiScale(), 1.0f);
    file.deleteFile();
}
