/*
 * Feeds the preset manager a user folder full of malformed, oversized, misplaced and hostile
 * files, out-of-range parameter values and path-like save names, then checks the outcome through
 * the shared preset fixture. Each table-driven test writes its inputs and calls rescan so the
 * manager reads the folder again. It then loads or saves by index: the 32 factory presets come
 * first and user presets start at 32. The save tests also check that nothing is written outside
 * the folder and that a failed save leaves the selection and the list as they were.
 */
#include "PresetTestFixture.h"

#include <cmath>

namespace vexolot::test
{
namespace
{
    // Ten thousand characters. It is used once as a preset name that must be listed in full, and
    // once as a typed save name whose file name the later test expects cut to 128 characters.
    juce::String longName() { return juce::String::repeatedString ("x", 10000); }

    /** A document whose nested entities keep the XML parser busy for minutes. */
    juce::String entityDocument()
    {
        // Entity l0 is the text lol, and each further level is ten references to the level below.
        // So l2 expands to 10 × 10 = 100 copies of l0 once the name attribute is resolved, and the
        // test expects the file to be left out of the list.
        juce::String text = "<!DOCTYPE VexolotPreset [\n<!ENTITY l0 \"lol\">\n";
        for (int level = 1; level <= 2; ++level)
            text << "<!ENTITY l" << level << " \"" << juce::String::repeatedString ("&l" + juce::String (level - 1) + ";", 10) << "\">\n";
        return text + "]>\n<VexolotPreset name=\"&l2;\"/>";
    }
} // namespace

using PresetBadInputTest = PresetFixture;

// Whatever lies in the folder, the list holds exactly the readable presets and stays usable.
TEST_F (PresetBadInputTest, UnreadableFilesAreSkippedAndTheRestListed)
{
    struct FileCase
    {
        const char* fileName;
        juce::String text;
        juce::String listedAs; // empty: skipped
    };
    // Besides files the parser rejects, the table pins down the fallbacks. A lower-case root tag
    // is still accepted, and a missing or blank name attribute lists the preset under its file
    // name without the extension. Only files ending in .xml are considered, whatever their
    // content.
    const FileCase cases[] = {
        { "a-garbage.xml", "this is not xml <<< &&&", {} },
        { "b-empty.xml", "", {} },
        { "c-other-root.xml", "<SomethingElse name=\"Other\"/>", {} },
        { "d-truncated.xml", "<VexolotPreset name=\"Cut\"><Param id=\"FLT_CUTOFF\" val", {} },
        { "e-settings.xml", "<VexolotSettings uiScale=\"0.75\"/>", {} },
        { "f-lower-case-root.xml", "<vexolotpreset name=\"Lower\"/>", "Lower" },
        { "g-no-attributes.xml", "<VexolotPreset><Param/><Param id=\"FLT_CUTOFF\"/><Other/></VexolotPreset>", "g-no-attributes" },
        { "h-blank-name.xml", "<VexolotPreset name=\"   \"/>", "h-blank-name" },
        { "i-long-name.xml", "<VexolotPreset name=\"" + longName() + "\"/>", longName() },
        { "j-good.xml", "<VexolotPreset name=\"Good\"><Param id=\"FLT_CUTOFF\" value=\"300\"/></VexolotPreset>", "Good" },
        { "k-not-a-preset.txt", "<VexolotPreset name=\"Text\"/>", {} },
        { "n-entities.xml", entityDocument(), {} },
    };

    // The file names carry letter prefixes so that table order matches the case-insensitive path
    // order of the user list, letting expected be compared element by element.
    juce::StringArray expected;
    for (const auto& c : cases)
    {
        writePresetFile (c.fileName, c.text);
        if (c.listedAs.isNotEmpty())
            expected.add (c.listedAs);
    }

    // A directory whose name ends in .xml must not be listed, and the file inside it shows that
    // subfolders are not searched.
    folder.getChildFile ("l-folder.xml").createDirectory();
    folder.getChildFile ("l-folder.xml").getChildFile ("inner.xml").replaceWithText ("<VexolotPreset name=\"Inner\"/>");

    {
        // About 50 MiB, written as 50 chunks of 1 << 20 = 1,048,576 spaces; Huge is absent from
        // expected, so the manager must leave it out. The inner scope closes the stream so the
        // file is complete before rescan.
        juce::FileOutputStream huge (folder.getChildFile ("m-huge.xml"));
        ASSERT_TRUE (huge.openedOk());
        huge << "<VexolotPreset name=\"Huge\">";
        const juce::String padding = juce::String::repeatedString (" ", 1 << 20);
        for (int i = 0; i < 50; ++i)
            huge << padding;
        huge << "</VexolotPreset>";
    }

    presets.rescan();
    EXPECT_EQ (userNames(), expected);
    // The bad files must not disturb the factory bank, which occupies indices 0 to 31.
    EXPECT_EQ (presets.getNumFactoryPresets(), 32);

    // Every entry loads and steps without trouble.
    for (int i = 0; i < presets.getNumPresets(); ++i)
        presets.nextPreset();
    // Stepping forward once per entry wraps round to the start, so every entry was loaded in turn
    // and the index is back at 0.
    EXPECT_EQ (presets.getCurrentIndex(), 0);
    // Loads each user entry directly, beginning at 32 where the factory bank ends.
    for (int i = 32; i < presets.getNumPresets(); ++i)
        presets.loadPreset (i);
}

// Besides the parsing rules noted in the table, results are clamped to each parameter's range and
// stepped parameters round, so 2.6 for OSC_A_TUNE becomes 3. The cases imply FLT_CUTOFF runs from
// 20 to 20000 with default 800, and OSC_A_WAVE from 0 to 3.
TEST_F (PresetBadInputTest, ValuesAreReadLenientlyAndNeverLeaveTheRange)
{
    struct ValueCase
    {
        const char* id;
        const char* text;
        float expected;
    };
    const ValueCase cases[] = {
        { "FLT_CUTOFF", "1234abc", 1234.0f }, // the leading number
        { "FLT_CUTOFF", "abc", 20.0f },       // no number reads as 0, clamped to the range
        { "FLT_CUTOFF", "", 20.0f },
        { "FLT_CUTOFF", "-5", 20.0f },
        { "FLT_CUTOFF", "99999", 20000.0f },
        { "FLT_CUTOFF", "nan", 800.0f }, // non-finite values are ignored: the default
        { "FLT_CUTOFF", "NaN", 800.0f },
        { "FLT_CUTOFF", "inf", 800.0f },
        { "FLT_CUTOFF", "-inf", 800.0f },
        { "FLT_CUTOFF", "1e999", 800.0f },
        { "OSC_A_WAVE", "7", 3.0f },
        { "OSC_A_WAVE", "-2", 0.0f },
        { "OSC_A_TUNE", "2.6", 3.0f },
        { "LFO_SYNC", "5", 1.0f },
        { "MASTER_VOLUME", "-1e30", -60.0f },
    };

    for (const auto& c : cases)
    {
        // Every case rewrites the same file and the rescan picks up the new text. The 33 entries
        // are the 32 factory presets plus this one, which therefore sits at index 32.
        writePresetFile ("Value.xml", juce::String ("<VexolotPreset name=\"Value\"><Param id=\"") + c.id
                                          + "\" value=\"" + c.text + "\"/></VexolotPreset>");
        presets.rescan();
        ASSERT_EQ (presets.getNumPresets(), 33);
        presets.loadPreset (32);

        const auto raw = processor.raw (c.id);
        EXPECT_TRUE (std::isfinite (raw)) << c.id << " " << c.text;
        // The tolerance is relative with a small absolute floor so an expected 0 still compares:
        // for 20000 it is 20 + 1e-6, for 0 it is 1e-6.
        EXPECT_NEAR (raw, c.expected, 1.0e-3f * std::abs (c.expected) + 1.0e-6f) << c.id << " " << c.text;
    }
}

// When one id appears twice, the value applied is the last one in the file.
TEST_F (PresetBadInputTest, ALaterParamOverridesAnEarlierOne)
{
    writePreset ("Twice.xml", "Twice", { { "FLT_RESO", "0.1" }, { "FLT_RESO", "0.9" } });
    presets.rescan();
    presets.loadPreset (32);
    EXPECT_NEAR (processor.raw ("FLT_RESO"), 0.9f, 1.0e-5f);
}

// Names typed by the user never write outside the folder or replace anything but their own file.
TEST_F (PresetBadInputTest, SavedNamesStayInsideTheFolder)
{
    struct NameCase
    {
        juce::String typed;
        juce::String fileName; // empty: the save is refused
    };
    // The expected file names show how a typed name becomes a file name. Slashes, backslashes and
    // colons are dropped while dots are kept, surrounding spaces are trimmed and the result is cut
    // to 128 characters. A name left empty by this is refused, and CON is written as given.
    const NameCase cases[] = {
        { "../../x", "....x.xml" },
        { "a/b", "ab.xml" },
        { "a\\b", "ab.xml" },
        { "/tmp/abs", "tmpabs.xml" },
        { "C:\\evil", "Cevil.xml" },
        { "..", "...xml" },
        { "CON", "CON.xml" },
        { "  spaced  ", "spaced.xml" },
        { longName(), juce::String::repeatedString ("x", 128) + ".xml" },
        { "", {} },
        { "    ", {} },
        { "///", {} },
    };

    // An unrelated user preset that no save may overwrite or delete.
    const auto keep = writePreset ("Keep.xml", "Keep");

    for (const auto& c : cases)
    {
        // Rescanning and loading factory preset 0 before each case resets the selection, so a
        // refused save shows as the index staying at 0.
        presets.rescan();
        presets.loadPreset (0);

        const auto saved = presets.saveUserPreset (c.typed);
        EXPECT_EQ (saved, c.fileName.isNotEmpty()) << c.typed;

        if (saved)
        {
            EXPECT_TRUE (folder.getChildFile (c.fileName).existsAsFile()) << c.typed;
            // The preset keeps the trimmed typed name, not the file name, so ../../x is still
            // listed as ../../x.
            EXPECT_EQ (presets.getCurrentPresetName(), c.typed.trim());
            EXPECT_FALSE (presets.isFactoryPreset (presets.getCurrentIndex()));
        }
        else
        {
            EXPECT_EQ (presets.getCurrentIndex(), 0) << c.typed;
        }
    }

    EXPECT_TRUE (keep.existsAsFile());
    // The root holds only the preset folder, and the next check finds no subdirectory inside the
    // folder, so no typed name created a path elsewhere.
    EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1) << "only the folder";
    EXPECT_EQ (folder.findChildFiles (juce::File::findDirectories, true).size(), 0);
    // The place ../../x would reach if its separators were followed from inside the folder, two
    // levels up.
    EXPECT_FALSE (root.getParentDirectory().getChildFile ("x.xml").exists());
}

TEST_F (PresetBadInputTest, SavingOverADirectoryFailsAndKeepsIt)
{
    // A directory occupies the exact path that saving Taken would write.
    const auto directory = folder.getChildFile ("Taken.xml");
    ASSERT_TRUE (directory.createDirectory());
    presets.rescan();

    EXPECT_FALSE (presets.saveUserPreset ("Taken"));
    EXPECT_TRUE (directory.isDirectory());
    // The directory is not listed either, so only the 32 factory presets remain.
    EXPECT_EQ (presets.getNumPresets(), 32);
}

TEST_F (PresetBadInputTest, FailedWriteReportsFalseAndChangesNothing)
{
    // The folder's place is taken by a file, so nothing can be written into it.
    root.createDirectory();
    // A plain file where the folder should be makes every save fail at the file system.
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    // A non-default selection, so the checks below show that a failed save does not move it.
    presets.loadPreset (4);

    EXPECT_FALSE (presets.saveUserPreset ("Nowhere"));
    EXPECT_EQ (presets.getCurrentIndex(), 4);
    EXPECT_EQ (presets.getNumPresets(), 32);
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}
} // namespace vexolot::test
