#include "FixtureFiles.h"
#include "TestHelpers.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

// A saved state whose morph ends held huge finite values (3e38 and -3e38): at the A end the blend
// computed a + (b - a) * 0 = NaN and wrote it into the parameter, silencing the synth with NaN.
TEST (MorphLoadRange, HugeSnapshotValuesBlendIntoTheRange)
{
    juce::MemoryBlock blob;
    ASSERT_TRUE (vexolot::test::fixtureFile ("morph/huge-snapshot-values.state").loadFileAsData (blob));

    VexolotAudioProcessor processor;
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    vexolot::test::pumpMessages();

    auto& apvts = processor.getValueTreeState();
    auto* morph = apvts.getParameter ("MORPH");
    for (const float position : { 0.0f, 0.5f, 1.0f, 0.0f })
    {
        morph->setValueNotifyingHost (position);
        processor.getMorphState().handleUpdateNowIfNeeded();

        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const float v = ranged->convertFrom0to1 (ranged->getValue());
            const auto& range = ranged->getNormalisableRange();
            EXPECT_TRUE (std::isfinite (v) && v >= range.start && v <= range.end)
                << ranged->getParameterID() << " = " << v << " at morph " << position;
        }
    }

    // The stored ends are clamped too, so a save writes no out-of-range values back.
    EXPECT_FLOAT_EQ (processor.getMorphState().snapshotValue (vexolot::MorphState::End::a, "FLT_CUTOFF"), 20000.0f);
    EXPECT_FLOAT_EQ (processor.getMorphState().snapshotValue (vexolot::MorphState::End::b, "FLT_CUTOFF"), 20.0f);
}
