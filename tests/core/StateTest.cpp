/*
 * Saves and restores the processor through getStateInformation and setStateInformation, and checks
 * that restores are faithful, that repeated saves are byte-identical, and that rejected, damaged
 * or extreme blobs leave the instance consistent. The helpers set parameters in raw units, read
 * raw values, wrap XML in the binary header and collect the first sixteen step words for
 * comparison. Every load is followed by a message pump, so work posted to the message thread
 * during restore finishes before any assertion. The fixture deletes the settings file because the
 * UI scale is read from it, not from the blob.
 */
#include "TestHelpers.h"
#include "core/PluginProcessor.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Takes the value in the parameter's own units, normalises it with the parameter's range, and
// notifies the host as a UI change would.
void setParameter (VexolotAudioProcessor& p, const char* id, float rawValue)
{
    auto* param = p.getValueTreeState().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (rawValue));
}

float valueOf (VexolotAudioProcessor& p, const char* id)
{
    // Reads the tree state's raw atomic, so comparisons are made in parameter units rather than as
    // 0..1 values.
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

juce::MemoryBlock save (VexolotAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

void load (VexolotAudioProcessor& p, const juce::MemoryBlock& blob)
{
    // Pumping the message loop after the load lets anything the restore queued on the message
    // thread run before callers assert.
    p.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    vexolot::test::pumpMessages();
}

juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    // The result is dereferenced without a check, so callers must pass well-formed XML.
    const auto xml = juce::parseXML (xmlText);
    // Uses the same JUCE binary wrapper that saved blobs carry, so these blobs get past the header
    // and test the processor's handling of their XML content.
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

std::vector<uint32_t> stepWords (VexolotAudioProcessor& p)
{
    std::vector<uint32_t> words;
    // One word per step. Comparing two vectors compares all sixteen steps at once, so a change to
    // any step shows up.
    for (int i = 0; i < 16; ++i)
        words.push_back (p.getSequencer().getStepWord (i));
    return words;
}

bool parametersInRange (VexolotAudioProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        // The cast result is used without a null check, so every parameter the processor reports
        // must be a RangedAudioParameter.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        // Converting back to raw units lets a single test catch NaN, infinities and values outside
        // the range's start..end.
        const float v = ranged->convertFrom0to1 (ranged->getValue());
        const auto& range = ranged->getNormalisableRange();
        if (! std::isfinite (v) || v < range.start || v > range.end)
            return false;
    }
    return true;
}

class StateTest : public testing::Test
{
protected:
    // The UI scale comes from this file on every load. Deleting it before and after each test
    // starts every test at the default scale and stops one test's saved scale from leaking into
    // the next.
    void SetUp() override { vexolot::settings::getSettingsFile().deleteFile(); }
    void TearDown() override { vexolot::settings::getSettingsFile().deleteFile(); }
};
} // namespace

TEST_F (StateTest, RoundTripRestoresEverythingIntoAFreshInstance)
{
    // Sets state in every area at once: preset 4, raw parameters, a seed with its generated
    // pattern, a hand-edited step 3, grid view 1, and morph snapshots A and B. Because the
    // resonance change falls between the two captures, B holds 0.9 and A holds the earlier value.
    VexolotAudioProcessor original;
    original.getPresetManager().loadPreset (4);
    setParameter (original, "FLT_CUTOFF", 1234.0f);
    setParameter (original, "SEQ_LENGTH", 5.0f);
    setParameter (original, "SEQ_ON", 1.0f);
    original.setSeqSeed (777);
    original.generatePattern (777);
    auto step = original.getSequencer().getStep (3);
    step.cutoffMod = -40;
    original.getSequencer().setStep (3, step);
    original.setSeqGridView (1);
    original.getMorphState().captureSnapshot (vexolot::MorphState::End::a);
    setParameter (original, "FLT_RESO", 0.9f);
    original.getMorphState().captureSnapshot (vexolot::MorphState::End::b);
    // Lets parameter notifications settle before the blob is taken.
    vexolot::test::pumpMessages();

    // Written before saving, so the round trip can show that the restored scale comes from the
    // file.
    vexolot::settings::saveUiScale (0.85f);
    const auto blob = save (original);

    VexolotAudioProcessor restored;
    load (restored, blob);

    for (const auto& row : vexolot::parameterCatalogue())
        EXPECT_FLOAT_EQ (valueOf (restored, row.id), valueOf (original, row.id)) << row.id;
    EXPECT_EQ (restored.getSeqSeed(), 777);
    EXPECT_EQ (restored.getSeqGridView(), 1);
    EXPECT_EQ (stepWords (restored), stepWords (original));
    EXPECT_EQ (restored.getPresetManager().getCurrentIndex(), 4);
    EXPECT_TRUE (restored.getMorphState().hasA());
    EXPECT_TRUE (restored.getMorphState().hasB());
    EXPECT_FLOAT_EQ (restored.getMorphState().snapshotValue (vexolot::MorphState::End::b, "FLT_RESO"), 0.9f);
    EXPECT_FLOAT_EQ (restored.getMorphState().snapshotValue (vexolot::MorphState::End::a, "FLT_RESO"),
                     original.getMorphState().snapshotValue (vexolot::MorphState::End::a, "FLT_RESO"));
    EXPECT_NEAR (restored.getUiScale(), 0.85f, 1.0e-6f); // from the settings file

    // The blob's own scale never wins over the settings file.
    vexolot::settings::saveUiScale (0.75f);
    // Only the settings file changes before this second load of the same blob, and the scale
    // follows it to 0.75, so the file is read again on each load.
    load (restored, blob);
    EXPECT_NEAR (restored.getUiScale(), 0.75f, 1.0e-6f);
}

TEST_F (StateTest, TwoSavesInARowAreIdentical)
{
    VexolotAudioProcessor p;
    // Two saves of an untouched instance must match byte for byte, so nothing in the output may
    // change between calls.
    const auto first = save (p);
    const auto second = save (p);
    EXPECT_EQ (first, second);

    const auto* bytes = static_cast<const juce::uint8*> (first.getData());
    // The blob starts with the four header characters checked here and ends with a zero byte after
    // the XML text.
    EXPECT_EQ (bytes[0], 'V');
    EXPECT_EQ (bytes[1], 'C');
    EXPECT_EQ (bytes[2], '2');
    EXPECT_EQ (bytes[3], '!');
    EXPECT_EQ (bytes[first.getSize() - 1], 0);
}

TEST_F (StateTest, LoadWithChangedAmountsRegeneratesFromTheSavedSeed)
{
    VexolotAudioProcessor original;
    // The pump lets any pattern update caused by the density change finish before the words are
    // recorded.
    setParameter (original, "SEQ_DENSITY", 0.3f);
    vexolot::test::pumpMessages();
    const auto words = stepWords (original);
    const auto blob = save (original);

    VexolotAudioProcessor restored;
    const int versionBefore = restored.getPatternVersion();
    load (restored, blob);
    EXPECT_EQ (stepWords (restored), words);
    // After the load the pattern is generated again from the saved seed and amounts, yet the steps
    // must equal the original's, so generation is repeatable. GE allows extra version bumps beyond
    // these two.
    EXPECT_GE (restored.getPatternVersion(), versionBefore + 2); // the load, then the re-generation
}

TEST_F (StateTest, PresetSelectionPrefersTheNameThenTheClampedIndex)
{
    VexolotAudioProcessor p;
    // Every load gets the same valid seed, so only the preset attributes differ between the three
    // loads.
    const auto base = juce::String ("<Parameters seqSeed=\"5\" ");

    // A known name wins over the index: index 2 is ignored and the named preset at index 4 is
    // chosen. An unknown name falls back to the index clamped into 0..numPresets-1, so 40 selects
    // the last preset and -3 the first.
    load (p, blobFromXml (base + "presetIndex=\"2\" presetName=\"05 SOFT ACID\"/>"));
    EXPECT_EQ (p.getPresetManager().getCurrentIndex(), 4);

    load (p, blobFromXml (base + "presetIndex=\"40\" presetName=\"Gone\"/>"));
    EXPECT_EQ (p.getPresetManager().getCurrentIndex(), p.getPresetManager().getNumPresets() - 1);

    load (p, blobFromXml (base + "presetIndex=\"-3\" presetName=\"Gone\"/>"));
    EXPECT_EQ (p.getPresetManager().getCurrentIndex(), 0);
}

TEST_F (StateTest, InvalidSeedBecomesOneAndThePatternStays)
{
    // Both zero and negative seeds are replaced by 1, and the stored steps are kept instead of
    // being generated again from the replacement seed.
    for (const char* seed : { "0", "-3" })
    {
        VexolotAudioProcessor p;
        auto blob = save (p);
        // Editing the XML of a real save keeps everything else valid, so only the seed attribute
        // is under test.
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), int (blob.getSize()));
        xml->setAttribute ("seqSeed", seed);
        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);

        const auto words = stepWords (p);
        load (p, edited);
        EXPECT_EQ (p.getSeqSeed(), 1);
        EXPECT_EQ (stepWords (p), words);
    }
}

TEST_F (StateTest, BareRootKeepsValuesAndResetsMorphAndSelection)
{
    VexolotAudioProcessor p;
    p.getPresetManager().loadPreset (6);
    setParameter (p, "FLT_CUTOFF", 3000.0f);
    p.getMorphState().captureSnapshot (vexolot::MorphState::End::a);
    const auto words = stepWords (p);

    // A root with no attributes and no children leaves parameter values and steps unchanged, but
    // clears the morph snapshots, resets the preset selection to 0 and resets the seed to 1.
    load (p, blobFromXml ("<Parameters/>"));
    EXPECT_FLOAT_EQ (valueOf (p, "FLT_CUTOFF"), 3000.0f);
    EXPECT_EQ (stepWords (p), words);
    EXPECT_FALSE (p.getMorphState().hasA());
    EXPECT_EQ (p.getPresetManager().getCurrentIndex(), 0);
    EXPECT_EQ (p.getSeqSeed(), 1);
}

TEST_F (StateTest, UnrecognisedBlobsChangeNothing)
{
    VexolotAudioProcessor p;
    setParameter (p, "FLT_CUTOFF", 2222.0f);
    const auto before = save (p);

    // Four blobs that must be refused: a preset document with a different root, a blob cut down to
    // its 8-byte header, a header whose length field, the second 32-bit word, is zero, and a blob
    // whose first magic byte is altered.
    juce::MemoryBlock preset = blobFromXml (R"(<VexolotPreset name="x"><Param id="FLT_CUTOFF" value="100"/></VexolotPreset>)");
    juce::MemoryBlock tooShort (before.getData(), 8);
    juce::MemoryBlock zeroLength = before;
    static_cast<juce::uint32*> (zeroLength.getData())[1] = 0;
    juce::MemoryBlock wrongMagic = before;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    for (const auto* blob : { &preset, &tooShort, &zeroLength, &wrongMagic })
    {
        load (p, *blob);
        // Comparing whole saves checks that parameters, steps, seed and selection are all
        // unchanged after each refused load.
        EXPECT_EQ (save (p), before);
    }
    // A null pointer with size zero must also be ignored.
    p.setStateInformation (nullptr, 0);
    EXPECT_EQ (save (p), before);
}

TEST_F (StateTest, LengthFieldLargerThanTheDataReadsWhatIsThere)
{
    VexolotAudioProcessor source;
    setParameter (source, "FLT_CUTOFF", 4321.0f);
    auto blob = save (source);
    // The length field claims far more bytes than the blob holds. The XML that is present is still
    // read, so the cutoff of 4321 comes through.
    static_cast<juce::uint32*> (blob.getData())[1] = 0x7fffffff; // claims 2 GB

    VexolotAudioProcessor p;
    load (p, blob);
    EXPECT_FLOAT_EQ (valueOf (p, "FLT_CUTOFF"), 4321.0f);
}

TEST_F (StateTest, HostileBlobsNeverCrashOrLeaveParametersOutOfRange)
{
    VexolotAudioProcessor source;
    const auto valid = save (source);
    // A fixed seed makes the random blobs the same on every run, so a failure can be reproduced.
    juce::Random random (42);

    std::vector<juce::MemoryBlock> blobs;
    for (int i = 0; i < 40; ++i)
    {
        // Forty rounds of three kinds: noise of 1 to 2000 bytes, a valid save cut to a random
        // length of 0 up to its size minus one, and a valid save with eight random single-bit
        // flips.
        juce::MemoryBlock noise (size_t (random.nextInt (2000) + 1));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        blobs.push_back (noise);

        juce::MemoryBlock truncated (valid.getData(), size_t (random.nextInt (int (valid.getSize()))));
        blobs.push_back (truncated);

        juce::MemoryBlock flipped = valid;
        for (int f = 0; f < 8; ++f)
            static_cast<char*> (flipped.getData())[random.nextInt (int (flipped.getSize()))] ^= char (1 << random.nextInt (8));
        blobs.push_back (flipped);
    }

    // Builds a blob by hand in the header layout (magic, UTF-8 byte count, text, trailing zero)
    // around 100000 unclosed nested elements. That is far deeper nesting than any blob in normal
    // use.
    const auto deep = "<Parameters>" + juce::String::repeatedString ("<a>", 100000);
    juce::MemoryBlock deepBlob;
    {
        juce::MemoryOutputStream out (deepBlob, false);
        out.writeInt (0x21324356);
        out.writeInt (deep.getNumBytesAsUTF8());
        out << deep;
        out.writeByte (0);
    }
    blobs.push_back (deepBlob);

    // Well-formed XML in which every value is huge, negative or non-finite. After each load,
    // parameters must be in range, the seed at least 1 and the grid view 0 or 1.
    blobs.push_back (blobFromXml (R"(<Parameters seqSeed="1e300" presetIndex="-1e300" seqGridView="nan">
        <PARAM id="FLT_CUTOFF" value="nan"/><PARAM id="FLT_RESO" value="1e38"/><PARAM id="MASTER_VOLUME" value="-inf"/>
        <PARAM id="SEQ_LENGTH" value="1e9"/><PARAM id="MORPH" value="-5"/>
        <SEQUENCE><STEP degree="1e300" octave="-1e300" gate="nan" cutoffMod="99999"/></SEQUENCE>
        <MORPH_SNAPSHOTS hasA="1" hasB="1" morph="nan" a_FLT_CUTOFF="inf" b_FLT_CUTOFF="nan"/></Parameters>)"));

    VexolotAudioProcessor p;
    // Prepared before any load so the instance can render the audio check below.
    p.prepareToPlay (48000.0, 256);
    for (const auto& blob : blobs)
    {
        load (p, blob);
        ASSERT_TRUE (parametersInRange (p));
        EXPECT_GE (p.getSeqSeed(), 1);
        EXPECT_GE (p.getSeqGridView(), 0);
        EXPECT_LE (p.getSeqGridView(), 1);
    }

    // Whatever was loaded, the instance still plays finite, bounded audio.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // A single note-on at sample 0 of the first block. The MIDI buffer is cleared after each
    // block, so later blocks only continue that note.
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 120), 0);
    for (int i = 0; i < 20; ++i)
    {
        p.processBlock (buffer, midi);
        midi.clear();
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 256; ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)) && std::abs (buffer.getSample (c, s)) <= 1.0f);
    }
}
