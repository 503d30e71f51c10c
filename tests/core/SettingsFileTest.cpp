/*
 * Checks where the UI-scale settings file lives and how loadUiScale and saveUiScale handle a
 * missing file, well-formed files with accepted or rejected scales, a directory at the file's
 * path, and extra content in the file. The fixture deletes the whole parent folder before and
 * after each test, so every case starts with no file, and cases that write must first recreate the
 * folder. Whenever the file gives no accepted scale, a read falls back to 1.0.
 */
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

namespace
{
class SettingsFileTest : public testing::Test
{
protected:
    // Removing the folder rather than only the file also clears the directory that
    // DirectoryInPlaceOfTheFileIsIgnored leaves at the file's path.
    void SetUp() override { file.getParentDirectory().deleteRecursively(); }
    void TearDown() override { file.getParentDirectory().deleteRecursively(); }

    // Taken from the same getter the code under test uses, so the assertions look at exactly the
    // path that saveUiScale writes.
    const juce::File file = vexolot::settings::getSettingsFile();
};
} // namespace

TEST_F (SettingsFileTest, LivesInTheUserApplicationDataFolder)
{
    // The subpath is fixed, but the base folder is the platform's per-user application data
    // location, so the full path differs by OS.
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Orvane Audio/VEXOLOT/settings.xml");
    EXPECT_EQ (file, expected);
}

TEST_F (SettingsFileTest, MissingFileGivesFullSizeAndSavingCreatesIt)
{
    EXPECT_EQ (vexolot::settings::loadUiScale(), 1.0f);

    vexolot::settings::saveUiScale (0.85f);
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("VexolotSettings"));
    EXPECT_NEAR (xml->getDoubleAttribute ("uiScale"), 0.85, 0.01);
    EXPECT_NEAR (vexolot::settings::loadUiScale(), 0.85f, 1.0e-6f);
}

TEST_F (SettingsFileTest, ReadsOnlyValidScalesFromWellFormedFiles)
{
    struct Case
    {
        const char* content;
        float expected;
    };
    // Only 0.75 and 0.755 are accepted here, while 0.8 and 2 fall back. A wrong root, a missing
    // attribute, NaN, empty text and malformed text all give 1.0.
    const Case cases[] = {
        { R"(<?xml version="1.0"?><VexolotSettings uiScale="0.75"/>)", 0.75f },
        { R"(<VexolotSettings uiScale="0.755"/>)", 0.755f }, // valid, not snapped
        { R"(<VexolotSettings uiScale="0.8"/>)", 1.0f },
        { R"(<VexolotSettings uiScale="2"/>)", 1.0f },
        { R"(<VexolotSettings uiScale="nan"/>)", 1.0f },
        { R"(<VexolotSettings/>)", 1.0f },
        { R"(<OtherRoot uiScale="0.75"/>)", 1.0f },
        { "", 1.0f },
        { "not xml at all <<<", 1.0f },
    };

    for (const auto& c : cases)
    {
        // SetUp removed the folder, so the first pass creates it and later passes find it already
        // present.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (c.content));
        // Streaming the content into the report names the case that failed.
        EXPECT_FLOAT_EQ (vexolot::settings::loadUiScale(), c.expected) << c.content;
    }
}

TEST_F (SettingsFileTest, DirectoryInPlaceOfTheFileIsIgnored)
{
    // With a folder at the settings path both the read and the write fail. Load is expected to
    // give 1.0, and save must leave the folder in place instead of replacing it.
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (vexolot::settings::loadUiScale(), 1.0f);
    vexolot::settings::saveUiScale (0.75f); // cannot be written: silently ignored
    EXPECT_TRUE (file.isDirectory());
}

TEST_F (SettingsFileTest, RewritingDropsForeignContent)
{
    file.getParentDirectory().createDirectory();
    // Adds a foreign attribute and a child element. After saving, the file holds one attribute and
    // no children, so it contains only what saveUiScale itself writes.
    file.replaceWithText (R"(<VexolotSettings uiScale="0.75" other="x"><Child/></VexolotSettings>)");
    vexolot::settings::saveUiScale (1.0f);
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getNumChildElements(), 0);
}
