/*
 * Tests the factory preset bank read from the embedded JSON resource and the parser behind it. The
 * bank must hold the 32 named presets in order and be built once and shared. Every stored value
 * must name a catalogue parameter and lie inside its range, and presets must not set MORPH or any
 * SEQ_ parameter. parseFactoryBank must skip elements it cannot use and, when no usable preset
 * remains, give a single default preset built from the catalogue defaults.
 */
#include "presets/FactoryBank.h"
#include "VexolotBinaryData.h"
#include "core/ParameterCatalogue.h"

#include <gtest/gtest.h>

namespace vexolot
{
namespace
{
    const char* const factoryNames[] = {
        "01 ACID RIFF 303", "02 SQUELCH BASS", "03 TB CLASSIC", "04 CHROME ACID", "05 SOFT ACID",
        "06 SLIDE BEAST", "07 DARK RESONANCE", "08 ACID SCREAM", "09 DEEP SUB", "10 MUTED BASS",
        "11 RUBBER BASS", "12 DETUNE WIDTH", "13 SUB PUNCH", "14 HOLLOW BASS", "15 GRIT BASS",
        "16 FAT UNISON", "17 FILTER PING", "18 HP STAB", "19 SQUARE LEAD", "20 SAW LEAD",
        "21 OCTAVE STACK", "22 FIFTH STACK", "23 GLIDE LEAD", "24 RESO LEAD", "25 FUZZ MONSTER",
        "26 OVERDRIVEN", "27 FILTER SWEEP", "28 LFO WOBBLE", "29 SIREN", "30 DRONE",
        "31 ZAP", "32 PITCH DRIFT"
    };

    // Linear search of the catalogue by ID; nullptr means the ID is unknown.
    const ParameterSpec* findSpec (const juce::String& id)
    {
        for (const auto& row : parameterCatalogue())
            if (id == row.id)
                return &row;
        return nullptr;
    }
} // namespace

TEST (FactoryBank, HoldsTheThirtyTwoPresetsInOrder)
{
    // Pins the embedded JSON at 20166 bytes, so any change to the resource file shows up here
    // first.
    EXPECT_EQ (VexolotBinaryData::factory_presets_jsonSize, 20166);

    const auto& bank = factoryBank();
    ASSERT_EQ (bank.size(), std::size (factoryNames));
    for (size_t i = 0; i < bank.size(); ++i)
        EXPECT_EQ (bank[i].name, factoryNames[i]) << "index " << i;

    // The same address on a second call shows that factoryBank returns one stored bank rather than
    // parsing again.
    EXPECT_EQ (&factoryBank(), &bank) << "built once and shared";
}

TEST (FactoryBank, ValuesAreSoundParametersInsideTheirRanges)
{
    for (const auto& entry : factoryBank())
    {
        for (const auto& [id, value] : entry.values)
        {
            const auto* row = findSpec (id);
            ASSERT_NE (row, nullptr) << entry.name << ": unknown ID " << id;
            // Presets set sound parameters only, so loading one leaves the morph position and the
            // sequencer untouched.
            EXPECT_FALSE (id == "MORPH" || id.startsWith ("SEQ_")) << entry.name << ": " << id;
            EXPECT_GE (value, row->start) << entry.name << ": " << id;
            EXPECT_LE (value, row->end) << entry.name << ": " << id;
        }
    }
}

TEST (FactoryBank, KnownPresetContents)
{
    const auto& bank = factoryBank();

    const auto& acid = bank.front();
    // A preset lists only some IDs: the first holds 24 and leaves out OSC_A_TUNE.
    EXPECT_EQ (acid.values.size(), 24u);
    EXPECT_FLOAT_EQ (acid.values.at ("FLT_CUTOFF"), 400.0f);
    EXPECT_FLOAT_EQ (acid.values.at ("MASTER_VOLUME"), -4.8f);
    EXPECT_EQ (acid.values.count ("OSC_A_TUNE"), 0u);

    // Index 29 is "30 DRONE"; below, 17 is "18 HP STAB" and 26 is "27 FILTER SWEEP".
    const auto& drone = bank[29];
    EXPECT_EQ (drone.values.size(), 14u);
    EXPECT_FLOAT_EQ (drone.values.at ("OSC_A_LEVEL"), 0.01f);
    EXPECT_FLOAT_EQ (drone.values.at ("FLT_RESO"), 1.0f);

    EXPECT_FLOAT_EQ (bank[17].values.at ("MASTER_VOLUME"), 6.0f);
    EXPECT_FLOAT_EQ (bank[26].values.at ("LFO_SYNC"), 1.0f);
}

TEST (FactoryBank, TextWithoutUsablePresetsGivesTheDefaultPreset)
{
    // Empty text, truncated or non-JSON text, a single object instead of an array, an empty array,
    // an array without objects, and objects with an empty or missing name all leave no usable
    // preset.
    const char* const brokenTexts[] = {
        "",
        "[{\"name\": \"01 X\", \"params\": {",
        "not json at all",
        "{\"name\": \"01 X\", \"params\": {}}",
        "[]",
        "[1, \"two\", [3], null]",
        "[{\"name\": \"\", \"params\": {\"FLT_CUTOFF\": 300}}, {\"params\": {}}]",
    };

    for (const auto* text : brokenTexts)
    {
        const auto bank = parseFactoryBank (text);
        ASSERT_EQ (bank.size(), 1u) << text;
        EXPECT_EQ (bank[0].name, "01 DEFAULT") << text;
        EXPECT_EQ (bank[0].values, defaultValueTable()) << text;
    }
}

TEST (FactoryBank, SkipsOnlyTheUnusableElements)
{
    // The number 42 and the element with an empty name are skipped; B has no params and C has
    // params as an array, yet both are kept with empty values.
    const auto bank = parseFactoryBank (R"([
        {"name": "A", "params": {"FLT_CUTOFF": 300, "FLT_RESO": 0.5}},
        42,
        {"name": "", "params": {"FLT_CUTOFF": 1}},
        {"name": "B"},
        {"name": "C", "params": [1, 2]}
    ])");

    ASSERT_EQ (bank.size(), 3u);
    EXPECT_EQ (bank[0].name, "A");
    EXPECT_FLOAT_EQ (bank[0].values.at ("FLT_CUTOFF"), 300.0f);
    EXPECT_FLOAT_EQ (bank[0].values.at ("FLT_RESO"), 0.5f);
    EXPECT_EQ (bank[1].name, "B");
    EXPECT_TRUE (bank[1].values.empty());
    EXPECT_EQ (bank[2].name, "C");
    EXPECT_TRUE (bank[2].values.empty());
}
} // namespace vexolot
