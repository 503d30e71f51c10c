#include "FixtureFiles.h"
#include "PresetTestFixture.h"

namespace vexolot::test
{
using PresetNestingTest = PresetFixture;

// A preset file nested hundreds of thousands of levels deep overflowed the stack of the XML reader
// during the folder scan, taking the host down; it is now skipped like any unreadable file.
TEST_F (PresetNestingTest, DeeplyNestedPresetFileIsSkipped)
{
    const auto text = gunzipFixture ("presets/deeply-nested.xml.gz");
    ASSERT_GT (text.getSize(), 1000u);
    ASSERT_LE (static_cast<juce::int64> (text.getSize()), PresetManager::maxPresetFileBytes);

    folder.createDirectory();
    ASSERT_TRUE (folder.getChildFile ("deep.xml").replaceWithData (text.getData(), text.getSize()));
    writePreset ("good.xml", "Good", { { "FLT_CUTOFF", "300" } });

    presets.rescan();

    EXPECT_EQ (userNames(), juce::StringArray ({ "Good" }));
}
} // namespace vexolot::test

namespace vexolot::test
{
// The preset reader walks the same way as the state reader: a preset file ending in an invalid
// UTF-8 sequence made it read past the end of the text. It is skipped like any unreadable file.
TEST_F (PresetNestingTest, PresetFileWithInvalidUtf8IsSkipped)
{
    folder.createDirectory();
    ASSERT_TRUE (fixtureFile ("presets/invalid-utf8.xml").copyFileTo (folder.getChildFile ("broken.xml")));
    writePreset ("good.xml", "Good", { { "FLT_CUTOFF", "300" } });

    presets.rescan();

    EXPECT_EQ (userNames(), juce::StringArray ({ "Good" }));
}
} // namespace vexolot::test
