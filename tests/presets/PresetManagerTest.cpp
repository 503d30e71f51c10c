/*
 * Checks the preset manager against a real parameter set through the shared fixture. It covers
 * what loading a factory or user preset sets, what a saved file contains, how the user list is
 * ordered, how indices clamp and wrap, what delete and restoreCurrent select, and when
 * onPresetChanged fires. Many tests scramble every parameter first so a load reveals which
 * parameters it touched, then compare raw values against rawValues snapshots. Parameters named
 * MORPH or starting with SEQ_ count as outside a preset's sound and are expected to keep their
 * values across loads.
 */
#include "PresetTestFixture.h"
#include "TestHelpers.h"
#include "presets/FactoryBank.h"

namespace vexolot::test
{
namespace
{
    // The parameters a preset load is expected to set; MORPH and any SEQ_ parameter must be left
    // as they are.
    bool isSoundParameter (const juce::String& id) { return id != "MORPH" && !id.startsWith ("SEQ_"); }

    // One ten-thousandth of the raw range, so a 20 to 20000 range allows 19980 × 1e-4 = 1.998.
    float tolerance (const juce::RangedAudioParameter& param)
    {
        const auto& range = param.getNormalisableRange();
        return 1.0e-4f * (range.end - range.start);
    }

    /** Moves every parameter away from its default, so a load shows which ones it set. */
    void scramble (juce::AudioProcessor& processor)
    {
        // Each parameter goes to the opposite side of 0.5 from its normalised default, more than
        // 0.4 away. A parameter found at its default afterwards must therefore have been reset by
        // the load.
        for (auto* param : processor.getParameters())
            param->setValueNotifyingHost (param->getDefaultValue() < 0.5f ? 0.93f : 0.07f);
    }

    std::map<juce::String, float> rawValues (const TestProcessor& processor)
    {
        std::map<juce::String, float> values;
        for (auto* p : processor.getParameters())
        {
            // Keyed by parameter id, so snapshots can be compared whole or looked up per id.
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
            values[id] = processor.raw (id);
        }
        return values;
    }
} // namespace

using PresetManagerTest = PresetFixture;

TEST_F (PresetManagerTest, EmptyFolderListsExactlyTheFactoryBank)
{
    // With an empty folder the list is exactly the 32 factory presets, starting at index 0; names
    // asked for outside 0 to 31 come back empty.
    EXPECT_EQ (presets.getNumPresets(), 32);
    EXPECT_EQ (presets.getNumFactoryPresets(), 32);
    EXPECT_EQ (presets.getCurrentIndex(), 0);
    EXPECT_EQ (presets.getPresetName (0), "01 ACID RIFF 303");
    EXPECT_EQ (presets.getPresetName (31), "32 PITCH DRIFT");
    EXPECT_EQ (presets.getPresetName (32), "");
    EXPECT_EQ (presets.getPresetName (-1), "");
    EXPECT_TRUE (presets.isFactoryPreset (31));
    EXPECT_FALSE (presets.isFactoryPreset (32));
    EXPECT_FALSE (presets.isFactoryPreset (-1));
    EXPECT_EQ (presets.getFileWildcard(), "*.xml");

    // The folder is created on demand, so it must not exist until getUserFolder is called.
    EXPECT_FALSE (folder.exists()) << "only asking for the folder creates it";
    EXPECT_EQ (presets.getUserFolder(), folder);
    EXPECT_TRUE (folder.isDirectory());

    EXPECT_EQ (PresetManager::defaultUserPresetFolder(), userDataFolder().getChildFile ("Presets"));
}

class FactoryPresetLoadTest : public PresetFixture, public ::testing::WithParamInterface<const char*>
{
};

TEST_P (FactoryPresetLoadTest, SetsEverySoundParameterAndLeavesMorphAndSequencerAlone)
{
    // indexOf finds the factory index from the preset name given as the test parameter.
    const auto index = indexOf (GetParam());
    ASSERT_GE (index, 0);
    const auto& entry = factoryBank()[static_cast<size_t> (index)];

    scramble (processor);
    const auto before = rawValues (processor);
    presets.loadPreset (index);
    EXPECT_EQ (presets.getCurrentIndex(), index);
    EXPECT_EQ (presets.getCurrentPresetName(), GetParam());

    for (auto* param : parameters())
    {
        const auto id = param->getParameterID();
        const auto raw = processor.raw (id);

        // Non-sound parameters keep their scrambled value. Parameters listed in the factory entry
        // take that value, and every other sound parameter returns to its default.
        if (!isSoundParameter (id))
            EXPECT_EQ (raw, before.at (id)) << id << " must not be touched by a preset";
        else if (const auto found = entry.values.find (id); found != entry.values.end())
            EXPECT_NEAR (raw, found->second, tolerance (*param)) << id;
        else
            EXPECT_NEAR (raw, *defaultValueOf (id), tolerance (*param)) << id << " goes back to its default";
    }
}

// Runs the check for the first factory preset and for 30 DRONE.
INSTANTIATE_TEST_SUITE_P (Presets, FactoryPresetLoadTest, ::testing::Values ("01 ACID RIFF 303", "30 DRONE"));

TEST_F (PresetManagerTest, AcidRiffLeavesUnmentionedParametersAtTheirDefaults)
{
    // After scrambling, loading preset 0 must put back the values checked below, including
    // OSC_A_TUNE and SLIDE_MODE at 0.
    scramble (processor);
    presets.loadPreset (0);
    EXPECT_EQ (processor.raw ("OSC_A_TUNE"), 0.0f);
    EXPECT_EQ (processor.raw ("SLIDE_MODE"), 0.0f);
    EXPECT_NEAR (processor.raw ("LFO_RATE"), 4.0f, 1.0e-3f);
    EXPECT_NEAR (processor.raw ("FLT_CUTOFF"), 400.0f, 1.0e-2f);
}

TEST_F (PresetManagerTest, EveryOperationThatChangesTheSelectionNotifies)
{
    int calls = 0;
    presets.onPresetChanged = [&]
    { ++calls; };

    // Each load, each step, each successful save and each restoreCurrent adds one call, giving
    // running totals of 1, 3, 4 and 5.
    presets.loadPreset (3);
    EXPECT_EQ (calls, 1);
    presets.nextPreset();
    presets.previousPreset();
    EXPECT_EQ (calls, 3);
    EXPECT_TRUE (presets.saveUserPreset ("Mine"));
    EXPECT_EQ (calls, 4);
    EXPECT_FALSE (presets.saveUserPreset ("   "));
    EXPECT_EQ (calls, 4) << "a refused save changes nothing";
    presets.restoreCurrent (0, "01 ACID RIFF 303");
    EXPECT_EQ (calls, 5);
}

TEST_F (PresetManagerTest, SaveTrimsTheNameAndOverwritesTheSameName)
{
    processor.setRaw ("FLT_CUTOFF", 1234.0f);
    // The name is trimmed both for the file, My Bass.xml, and for the listed name, and the new
    // preset is selected at index 32.
    ASSERT_TRUE (presets.saveUserPreset ("  My Bass  "));

    const auto file = folder.getChildFile ("My Bass.xml");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (presets.getNumPresets(), 33);
    EXPECT_EQ (presets.getCurrentIndex(), 32);
    EXPECT_EQ (presets.getCurrentPresetName(), "My Bass");

    processor.setRaw ("FLT_CUTOFF", 2000.0f);
    // Saving under an existing name overwrites that file rather than adding an entry.
    ASSERT_TRUE (presets.saveUserPreset ("My Bass"));
    EXPECT_EQ (presets.getNumPresets(), 33) << "the list does not grow";
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);

    processor.setRaw ("FLT_CUTOFF", 100.0f);
    presets.loadPreset (32);
    EXPECT_NEAR (processor.raw ("FLT_CUTOFF"), 2000.0f, 0.01f) << "the second save replaced the first";
}

TEST_F (PresetManagerTest, FileHoldsEveryParameterButMorphInParameterOrder)
{
    processor.setRaw ("FLT_RESO", 0.5f);
    ASSERT_TRUE (presets.saveUserPreset ("Format"));

    const auto file = folder.getChildFile ("Format.xml");
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << "declaration first";
    EXPECT_TRUE (text.contains ("\r\n")) << "framework's default line ends";

    const auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VexolotPreset");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Format");

    // Every parameter except MORPH, in the processor's parameter order; SEQ_ parameters are
    // written even though loading leaves them alone.
    juce::StringArray expectedIds;
    for (auto* param : parameters())
        if (param->getParameterID() != "MORPH")
            expectedIds.add (param->getParameterID());

    juce::StringArray writtenIds;
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "Param");
        writtenIds.add (child->getStringAttribute ("id"));
    }
    EXPECT_EQ (writtenIds, expectedIds);
    // Forty-eight Param children, one per parameter other than MORPH.
    EXPECT_EQ (writtenIds.size(), 48);

    const auto valueOf = [&] (const char* id)
    { return xml->getChildByAttribute ("id", id)->getStringAttribute ("value"); };
    // Values are written as decimal text with at least one decimal place, so 16 becomes 16.0 while
    // 0.5 stays 0.5.
    EXPECT_EQ (valueOf ("SEQ_LENGTH"), "16.0") << "whole numbers keep one decimal";
    EXPECT_EQ (valueOf ("FLT_RESO"), "0.5");
    EXPECT_EQ (valueOf ("OSC_B_WAVE"), "1.0");
}

TEST_F (PresetManagerTest, UserPresetRoundTripsTheSoundButNotTheSequencer)
{
    // A few values are moved off preset 5's settings before saving, including a stepped one and a
    // negative one.
    presets.loadPreset (5);
    processor.setRaw ("FLT_CUTOFF", 1234.0f);
    processor.setRaw ("OSC_B_WAVE", 3.0f);
    processor.setRaw ("MASTER_PAN", -0.3f);
    ASSERT_TRUE (presets.saveUserPreset ("Round Trip"));
    const auto saved = rawValues (processor);

    scramble (processor);
    const auto scrambled = rawValues (processor);
    // The saved preset is the last entry. Sound parameters must match the saved snapshot, while
    // MORPH and SEQ_ ones keep their scrambled values.
    presets.loadPreset (presets.getNumPresets() - 1);

    for (auto* param : parameters())
    {
        const auto id = param->getParameterID();
        const auto& expected = isSoundParameter (id) ? saved : scrambled;
        EXPECT_NEAR (processor.raw (id), expected.at (id), tolerance (*param)) << id;
    }
}

TEST_F (PresetManagerTest, UserPresetWithoutAParameterResetsItToItsDefault)
{
    // FLT_CUTOFF is absent and SEQ_LENGTH is present but never loaded. NOT_A_PARAM matches no
    // parameter and is skipped.
    writePreset ("Sparse.xml", "Sparse", { { "FLT_RESO", "0.9" }, { "SEQ_LENGTH", "5" }, { "NOT_A_PARAM", "3" } });
    presets.rescan();
    processor.setRaw ("FLT_CUTOFF", 3000.0f);
    processor.setRaw ("SEQ_LENGTH", 12.0f);

    presets.loadPreset (32);
    // The missing cutoff goes back to its default of 800 rather than keeping 3000.
    EXPECT_NEAR (processor.raw ("FLT_CUTOFF"), 800.0f, 0.01f);
    EXPECT_NEAR (processor.raw ("FLT_RESO"), 0.9f, 1.0e-5f);
    EXPECT_EQ (processor.raw ("SEQ_LENGTH"), 12.0f);
}

TEST_F (PresetManagerTest, ListIsOrderedByFilePathNotByName)
{
    writePreset ("Zed.xml", "Alpha");
    writePreset ("Beta.xml", "Beta");
    writePreset ("alpha2.xml", "Gamma");
    presets.rescan();
    // The names inside the files play no part: alpha2.xml sorts before Beta.xml and Zed.xml, so
    // Gamma comes first and Alpha last.
    EXPECT_EQ (userNames(), juce::StringArray ({ "Gamma", "Beta", "Alpha" })) << "case-insensitive path order";
}

TEST_F (PresetManagerTest, EqualNamesAreBothListedAndSavingSelectsTheFirst)
{
    writePreset ("a.xml", "Same");
    writePreset ("b.xml", "Same");
    presets.rescan();
    EXPECT_EQ (userNames(), juce::StringArray ({ "Same", "Same" }));

    // Same.xml sorts after a.xml and b.xml, yet the selection after saving is index 32, the first
    // entry named Same.
    ASSERT_TRUE (presets.saveUserPreset ("Same"));
    EXPECT_EQ (userNames(), juce::StringArray ({ "Same", "Same", "Same" }));
    EXPECT_EQ (presets.getCurrentIndex(), 32);
}

TEST_F (PresetManagerTest, IndicesAreClampedAndStepsWrap)
{
    writePreset ("One.xml", "One");
    writePreset ("Two.xml", "Two");
    presets.rescan();
    ASSERT_EQ (presets.getNumPresets(), 34);

    // Out-of-range loads clamp, so 99 goes to 33, the last of 34 entries, and -5 goes to 0. Next
    // from the last entry and previous from the first wrap around.
    presets.loadPreset (99);
    EXPECT_EQ (presets.getCurrentIndex(), 33);
    presets.nextPreset();
    EXPECT_EQ (presets.getCurrentIndex(), 0);
    presets.previousPreset();
    EXPECT_EQ (presets.getCurrentIndex(), 33);
    presets.loadPreset (-5);
    EXPECT_EQ (presets.getCurrentIndex(), 0);

    for (const auto* name : { "One.xml", "Two.xml" })
        folder.getChildFile (name).deleteFile();
    // Rescanning after the files are deleted shrinks the list back to the factory bank.
    presets.rescan();
    presets.loadPreset (0);
    presets.previousPreset();
    EXPECT_EQ (presets.getCurrentIndex(), 31) << "without user presets, previous from 0 is the last factory preset";
}

TEST_F (PresetManagerTest, DeletingTheOnlyUserPresetLoadsTheLastFactoryPreset)
{
    ASSERT_TRUE (presets.saveUserPreset ("Only"));
    ASSERT_EQ (presets.getCurrentIndex(), 32);
    // Moving the cutoff lets the check below show that the factory preset was actually loaded, not
    // just selected.
    processor.setRaw ("FLT_CUTOFF", 5000.0f);

    EXPECT_TRUE (presets.deleteCurrentPreset());
    EXPECT_FALSE (folder.getChildFile ("Only.xml").exists());
    EXPECT_EQ (presets.getNumPresets(), 32);
    EXPECT_EQ (presets.getCurrentIndex(), 31);
    EXPECT_NEAR (processor.raw ("FLT_CUTOFF"), 600.0f, 0.01f) << "32 PITCH DRIFT is loaded";
}

TEST_F (PresetManagerTest, DeletingAUserPresetLoadsTheOneThatTakesItsPlace)
{
    writePreset ("A.xml", "A", { { "FLT_CUTOFF", "300" } });
    writePreset ("B.xml", "B", { { "FLT_CUTOFF", "500" } });
    writePreset ("C.xml", "C", { { "FLT_CUTOFF", "700" } });
    presets.rescan();
    // Index 33 is B, between A at 32 and C at 34.
    presets.loadPreset (33);

    EXPECT_TRUE (presets.deleteCurrentPreset());
    EXPECT_EQ (userNames(), juce::StringArray ({ "A", "C" }));
    // C slides into index 33 and is loaded, as its cutoff of 700 shows.
    EXPECT_EQ (presets.getCurrentIndex(), 33);
    EXPECT_NEAR (processor.raw ("FLT_CUTOFF"), 700.0f, 0.01f);
}

TEST_F (PresetManagerTest, DeleteRemovesThePresetsOwnFileEvenWhenNamedDifferently)
{
    writePreset ("Zed.xml", "Alpha");
    const auto other = writePreset ("Alpha.xml", "Kept");
    presets.rescan();
    // Alpha.xml, named Kept, sorts before Zed.xml, named Alpha, so the preset named Alpha is at
    // 33.
    ASSERT_EQ (userNames(), juce::StringArray ({ "Kept", "Alpha" }));

    // Deleting the entry named Alpha must remove Zed.xml, the file it was read from, not
    // Alpha.xml.
    presets.loadPreset (33);
    EXPECT_TRUE (presets.deleteCurrentPreset());
    EXPECT_FALSE (folder.getChildFile ("Zed.xml").exists());
    EXPECT_TRUE (other.existsAsFile()) << "a preset that merely shares the file name survives";
    EXPECT_EQ (userNames(), juce::StringArray ({ "Kept" }));
}

TEST_F (PresetManagerTest, DeleteOfAFileThatIsAlreadyGoneStillSucceeds)
{
    const auto file = writePreset ("Gone.xml", "Gone");
    presets.rescan();
    presets.loadPreset (32);
    // The file disappears without the manager knowing. Delete still drops the entry and selects
    // the last factory preset.
    file.deleteFile();

    EXPECT_TRUE (presets.deleteCurrentPreset());
    EXPECT_EQ (presets.getNumPresets(), 32);
    EXPECT_EQ (presets.getCurrentIndex(), 31);
}

TEST_F (PresetManagerTest, FactoryPresetsCannotBeDeleted)
{
    // A user preset carrying a factory name, so the name alone cannot tell the two apart.
    const auto file = writePreset ("User.xml", "01 ACID RIFF 303");
    presets.rescan();
    presets.loadPreset (0);
    scramble (processor);
    const auto before = rawValues (processor);

    // Index 0 is a factory preset, so delete refuses, the file remains and no preset is reloaded.
    EXPECT_FALSE (presets.deleteCurrentPreset());
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (presets.getNumPresets(), 33);
    EXPECT_EQ (rawValues (processor), before) << "nothing is reloaded";
}

TEST_F (PresetManagerTest, RestoreCurrentSelectsWithoutLoading)
{
    writePreset ("A.xml", "A");
    writePreset ("B.xml", "B");
    presets.rescan();
    scramble (processor);
    const auto before = rawValues (processor);

    struct Case
    {
        int index;
        const char* name;
        int expected;
    };
    // A name match wins; an empty or unknown name falls back to the given index, clamped into 0 to
    // 33, as the last case with index 7 and no name shows.
    const Case cases[] = {
        { 33, "B", 33 },            // index and name agree
        { 5, "A", 32 },             // the name wins over a stale index
        { 2, "gone", 2 },           // unknown name: the index, when inside the list
        { 99, "gone", 33 },         // ... clamped to the last preset
        { -3, "gone", 0 },          // ... or to the first
        { 40, "03 TB CLASSIC", 2 }, // factory presets are found by name too
        { 7, "", 7 },
    };

    for (const auto& c : cases)
    {
        presets.restoreCurrent (c.index, c.name);
        EXPECT_EQ (presets.getCurrentIndex(), c.expected) << c.index << " " << c.name;
    }

    // restoreCurrent only selects, so every parameter still holds its scrambled value.
    EXPECT_EQ (rawValues (processor), before);
}

TEST_F (PresetManagerTest, RestoreCurrentSeesFilesAddedSinceTheLastScan)
{
    // The file is written without a rescan, so restoreCurrent must read the folder again before it
    // can match Late at index 32.
    writePreset ("Late.xml", "Late");
    presets.restoreCurrent (0, "Late");
    EXPECT_EQ (presets.getCurrentIndex(), 32);
    EXPECT_EQ (presets.getCurrentPresetName(), "Late");
}
} // namespace vexolot::test
