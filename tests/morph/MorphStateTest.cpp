/*
 * Tests how a VexolotAudioProcessor's MorphState blends its two captured ends, A and B, into the
 * sound parameters as the MORPH parameter moves. Each test changes parameters through the value
 * tree state in real units, captures ends, moves MORPH and then runs the morph's pending update at
 * once, so the blended values can be read back straight away. Whether a begin/end change gesture
 * surrounds the MORPH move decides whether edits made while resting at an end are folded into that
 * end's snapshot or overwritten. Save and load checks cover restoring a morph without blending
 * again.
 */
#include "TestHelpers.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

using End = vexolot::MorphState::End;

namespace
{
class MorphTest : public testing::Test
{
protected:
    juce::RangedAudioParameter& param (const char* id) { return *processor.getValueTreeState().getParameter (id); }
    // Reads the raw value in real units, such as Hz or semitones, which is what the blend and the
    // snapshots work in.
    float value (const char* id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    void set (const char* id, float raw)
    {
        auto& p = param (id);
        // Tests give values in real units; the parameter stores them normalised, so the value is
        // converted before the host is notified.
        p.setValueNotifyingHost (p.convertTo0to1 (raw));
    }

    // A user edit: the host sees a gesture around the change.
    void drag (const char* id, float raw)
    {
        auto& p = param (id);
        p.beginChangeGesture();
        set (id, raw);
        p.endChangeGesture();
    }

    void moveMorph (float position, bool byUser)
    {
        auto& p = param ("MORPH");
        if (byUser)
            p.beginChangeGesture();
        set ("MORPH", position);
        // Runs the morph's pending update now, so the blend is written before the checks without
        // needing a message loop.
        morph().handleUpdateNowIfNeeded();
        if (byUser)
            p.endChangeGesture();
    }

    vexolot::MorphState& morph() { return processor.getMorphState(); }

    // Two ends that differ in cutoff, tune and resonance.
    void captureBothEnds()
    {
        set ("FLT_CUTOFF", 200.0f);
        set ("OSC_A_TUNE", 0.0f);
        set ("FLT_RESO", 0.2f);
        morph().captureSnapshot (End::a);
        set ("FLT_CUTOFF", 1000.0f);
        set ("OSC_A_TUNE", 7.0f);
        set ("FLT_RESO", 0.8f);
        morph().captureSnapshot (End::b);
    }

    VexolotAudioProcessor processor;
};
} // namespace

TEST_F (MorphTest, TakesPartOnlyContinuousSoundParameters)
{
    EXPECT_TRUE (morph().takesPart ("FLT_CUTOFF"));
    EXPECT_TRUE (morph().takesPart ("MASTER_PAN"));
    for (const char* id : { "MORPH", "OSC_A_WAVE", "LFO_SYNC", "MASTER_BYPASS", "SEQ_SWING", "SEQ_LENGTH", "FLT_TYPE" })
        EXPECT_FALSE (morph().takesPart (id)) << id;
    // SEQ_SWING takes no part in the morph, so end A gives 0 for it here.
    EXPECT_EQ (morph().snapshotValue (End::a, "SEQ_SWING"), 0.0f);
}

// With only A captured there is nothing to blend: the later edit to 900 Hz stays, while the morph
// position still follows MORPH.
TEST_F (MorphTest, OneSnapshotAloneBlendsNothing)
{
    set ("FLT_CUTOFF", 500.0f);
    morph().captureSnapshot (End::a);
    set ("FLT_CUTOFF", 900.0f);
    moveMorph (0.5f, true);
    EXPECT_FLOAT_EQ (value ("FLT_CUTOFF"), 900.0f);
    EXPECT_FLOAT_EQ (morph().morph(), 0.5f);
}

TEST_F (MorphTest, BlendIsLinearInRealUnitsAndRespectsIntervals)
{
    // At 0.5 the blend of the ends gives cutoff 200 + 0.5 × 800 = 600 and resonance 0.2 + 0.5 ×
    // 0.6 = 0.5; wave and swing take no part, so they keep their set values.
    captureBothEnds();
    set ("OSC_A_WAVE", 2.0f);
    set ("SEQ_SWING", 0.4f);
    moveMorph (0.5f, false);
    EXPECT_NEAR (value ("FLT_CUTOFF"), 600.0f, 0.01f);
    EXPECT_FLOAT_EQ (value ("OSC_A_TUNE"), 4.0f); // 3.5 lands on a whole semitone
    EXPECT_NEAR (value ("FLT_RESO"), 0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (value ("OSC_A_WAVE"), 2.0f);
    EXPECT_FLOAT_EQ (value ("SEQ_SWING"), 0.4f);

    moveMorph (1.0f, false);
    EXPECT_NEAR (value ("FLT_CUTOFF"), 1000.0f, 0.01f);
}

// Because the user drags MORPH away from A, the resonance edit made at A (0.6) replaces A's stored
// value, while cutoff stays at A's 200.
TEST_F (MorphTest, EditsMadeAtAnEndAreFoldedInWhenTheUserDragsAway)
{
    captureBothEnds();
    moveMorph (0.0f, true); // rests at A
    drag ("FLT_RESO", 0.6f);
    moveMorph (0.3f, true);
    EXPECT_NEAR (morph().snapshotValue (End::a, "FLT_RESO"), 0.6f, 1.0e-6f);
    EXPECT_NEAR (morph().snapshotValue (End::a, "FLT_CUTOFF"), 200.0f, 1.0e-3f);
}

TEST_F (MorphTest, AutomatedMorphOverwritesEditsInstead)
{
    captureBothEnds();
    moveMorph (0.0f, false);
    drag ("FLT_RESO", 0.6f);
    moveMorph (0.3f, false);
    EXPECT_NEAR (morph().snapshotValue (End::a, "FLT_RESO"), 0.2f, 1.0e-6f);
    // A keeps 0.2, so at 0.3 the resonance is 0.2 + 0.3 × (0.8 − 0.2) = 0.38.
    EXPECT_NEAR (value ("FLT_RESO"), 0.2f + 0.3f * 0.6f, 1.0e-5f);
}

TEST_F (MorphTest, ClearingKeepsValuesButStopsTheBlend)
{
    captureBothEnds();
    morph().clearSnapshot (End::a);
    EXPECT_FALSE (morph().hasA());
    set ("FLT_CUTOFF", 300.0f);
    moveMorph (1.0f, true);
    EXPECT_FLOAT_EQ (value ("FLT_CUTOFF"), 300.0f);
    morph().captureSnapshot (End::a);
    EXPECT_TRUE (morph().hasA());
}

// The cutoff edit made after the blend (4444, not the blended 200 + 0.7 × 800 = 760) must survive
// a load, so restoring must not run the blend again.
TEST_F (MorphTest, SavedMorphRestoresWithoutBlending)
{
    captureBothEnds();
    moveMorph (0.7f, true);
    set ("FLT_CUTOFF", 4444.0f); // an edit after the blend
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    VexolotAudioProcessor restored;
    restored.setStateInformation (blob.getData(), int (blob.getSize()));
    vexolot::test::pumpMessages();
    auto& m = restored.getMorphState();
    EXPECT_TRUE (m.hasA());
    EXPECT_TRUE (m.hasB());
    EXPECT_NEAR (m.morph(), 0.7f, 1.0e-6f);
    EXPECT_NEAR (restored.getValueTreeState().getRawParameterValue ("MORPH")->load(), 0.7f, 1.0e-6f);
    EXPECT_FLOAT_EQ (restored.getValueTreeState().getRawParameterValue ("FLT_CUTOFF")->load(), 4444.0f);
}

TEST_F (MorphTest, StateWithoutSnapshotsLoadsBothEmpty)
{
    captureBothEnds();
    juce::MemoryBlock blob;
    // A state holding only an empty Parameters element has no snapshots, so loading it clears both
    // ends captured before.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<Parameters/>"), blob);
    processor.setStateInformation (blob.getData(), int (blob.getSize()));
    EXPECT_FALSE (morph().hasA());
    EXPECT_FALSE (morph().hasB());
}
