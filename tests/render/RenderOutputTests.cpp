/*
 * Drives the built renderer on the shipped example MIDI files and checks what it writes. The tests
 * cover WAV format, length and level for several formats, and byte-identical output for the same
 * command. They also check that a saved state renders the same audio and saves back unchanged,
 * that presets are chosen by number or name including a user preset, and the help, version and
 * parameter listings. Each test runs the renderer as a separate process through runRenderer and
 * reads its files back from the fixture's folder.
 */
#include "RenderTestSupport.h"

#include <cmath>

using namespace vexolot::test;

namespace
{
// examples/acid-line.mid is two bars at 120 BPM.
constexpr double acidLineSeconds = 4.0;

// sampleRate and bitDepth are passed to the renderer as written; bitsPerSample and isFloat are
// what the WAV header must then report, so "32f" expects 32 float bits.
struct Format
{
    const char* sampleRate;
    const char* bitDepth;
    int bitsPerSample;
    bool isFloat;
};

class ExampleRender : public RenderFixture, public ::testing::WithParamInterface<Format>
{
};
} // namespace

TEST_P (ExampleRender, HasTheRequestedFormatAndLengthAndSoundsClean)
{
    const auto format = GetParam();
    const auto out = folder.getChildFile ("acid.wav");

    const auto run = runRenderer ({ arg (example ("acid-line.mid")), "--preset", "1", "--tail", "0.5", "--sample-rate",
                                    format.sampleRate, "--bit-depth", format.bitDepth, "-o", arg (out) });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("dBFS")) << run.output;
    EXPECT_TRUE (run.output.contains ("realtime")) << run.output;

    const auto wav = readWav (out);
    ASSERT_TRUE (wav.has_value());
    const double rate = juce::String (format.sampleRate).getDoubleValue();
    EXPECT_EQ (wav->sampleRate, rate);
    EXPECT_EQ (wav->bitsPerSample, format.bitsPerSample);
    EXPECT_EQ (wav->isFloat, format.isFloat);
    EXPECT_EQ (wav->audio.getNumChannels(), 2);
    // The length is the two bars plus the 0.5 s tail: at 48000 Hz, 4.5 × 48000 = 216000 samples;
    // at 44100 Hz, 198450.
    EXPECT_EQ (wav->audio.getNumSamples(), juce::roundToInt ((acidLineSeconds + 0.5) * rate));

    // One pass over both channels finds the largest absolute sample and whether any sample is NaN
    // or infinite.
    float peak = 0.0f;
    bool finite = true;
    for (int ch = 0; ch < wav->audio.getNumChannels(); ++ch)
        for (int i = 0; i < wav->audio.getNumSamples(); ++i)
        {
            const float v = wav->audio.getSample (ch, i);
            finite = finite && std::isfinite (v);
            peak = std::max (peak, std::abs (v));
        }

    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.05f);
    EXPECT_LT (peak, 1.0f); // also below full scale: an integer file never clipped

    // The part plays from the start: the first bar is not silent.
    EXPECT_GT (wav->audio.getMagnitude (0, 0, juce::roundToInt (rate)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P (Formats, ExampleRender,
                          ::testing::Values (Format{ "48000", "24", 24, false }, Format{ "44100", "16", 16, false },
                                             Format{ "96000", "32f", 32, true }));

TEST_F (RenderFixture, TheSameCommandGivesTheSameBytes)
{
    // The sequencer is on and no seed is given: the pattern must not depend on the run.
    const auto render = [this] (const char* name, juce::StringArray extra)
    {
        const auto out = folder.getChildFile (name);
        // "--preset=6" and "--tail=0.5" use the joined form, while other tests pass the value as a
        // separate argument, so both spellings are exercised.
        juce::StringArray args{ arg (example ("seq-keys.mid")), "--preset=6", "--set", "SEQ_ON=1", "--tail=0.5", "-o", arg (out) };
        args.addArray (extra);
        const auto run = runRenderer (args);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return bytesOf (out);
    };

    const auto first = render ("first.wav", {});
    const auto second = render ("second.wav", {});
    // A different seed must change the bytes, so the equality of the first two renders cannot come
    // from the seed being ignored.
    const auto otherSeed = render ("other.wav", { "--seed", "2" });

    // Guards the comparisons: two empty or missing files would also compare equal.
    ASSERT_GT (first.getSize(), 1000u);
    EXPECT_TRUE (first == second);
    EXPECT_FALSE (first == otherSeed);
}

TEST_F (RenderFixture, ASavedStateRendersTheSameAudio)
{
    const auto state = folder.getChildFile ("sound.vxstate");
    const auto original = folder.getChildFile ("original.wav");
    const auto restored = folder.getChildFile ("restored.wav");
    const auto midi = arg (example ("seq-keys.mid"));

    // SEQ_DENSITY differs from a fresh plug-in's, so loading the state also re-generates the
    // pattern from the saved seed; it must come out the same.
    auto run = runRenderer ({ midi, "--preset", "3", "--set", "SEQ_ON=1", "--set", "SEQ_DENSITY=1", "--set", "FLT_CUTOFF=600",
                              "--seed", "4242", "--tail", "0.5", "--save-state", arg (state), "-o", arg (original) });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    ASSERT_TRUE (state.existsAsFile());

    // This run gives no preset, --set or --seed, so the identical bytes must come from what the
    // state file carries.
    run = runRenderer ({ midi, "--state", arg (state), "--tail", "0.5", "-o", arg (restored) });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (bytesOf (original) == bytesOf (restored));

    // Saving without rendering writes the loaded state back unchanged.
    const auto resaved = folder.getChildFile ("resaved.vxstate");
    // No MIDI file and no -o are given: with only --save-state, the renderer writes the state and
    // renders nothing.
    run = runRenderer ({ "--state", arg (state), "--save-state", arg (resaved) });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (bytesOf (state) == bytesOf (resaved));
}

TEST_F (RenderFixture, PresetsAreFoundByNumberOrNameIncludingUserPresets)
{
    auto run = runRenderer ({ "--list-presets" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    // There are 32 factory presets, each line numbered from 1 and followed by the preset's name.
    ASSERT_EQ (lines.size(), 32);
    EXPECT_EQ (lines[0].trim(), "1  01 ACID RIFF 303");
    EXPECT_EQ (lines[31].trim(), "32  32 PITCH DRIFT");

    // A user preset, in the folder the plug-in reads (under the test's temporary home).
    const auto presetFile = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                .getChildFile ("Orvane Audio/VEXOLOT/Presets/Test Bass.xml");
    ASSERT_TRUE (presetFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (presetFile.replaceWithText ("<?xml version=\"1.0\"?>\n<VexolotPreset name=\"Test Bass\">\n"
                                             "  <Param id=\"FLT_CUTOFF\" value=\"3000\"/>\n</VexolotPreset>\n"));

    run = runRenderer ({ "--list-presets" });
    lines = juce::StringArray::fromLines (run.output.trimEnd());
    ASSERT_EQ (lines.size(), 33) << run.output;
    // The user preset is listed after the factory ones, numbered 33 and marked (user).
    EXPECT_EQ (lines[32].trim(), "33  Test Bass  (user)");

    const auto render = [this] (const char* name, const char* preset)
    {
        const auto out = folder.getChildFile (name);
        const auto result = runRenderer ({ arg (example ("acid-line.mid")), "--preset", preset, "--tail", "0", "-o", arg (out) });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return bytesOf (out);
    };

    const auto userByNumber = render ("user-number.wav", "33");
    // "test bass" finds "Test Bass", so name lookup ignores case.
    EXPECT_TRUE (userByNumber == render ("user-name.wav", "test bass"));
    const auto factoryByNumber = render ("factory-number.wav", "1");
    EXPECT_TRUE (factoryByNumber == render ("factory-name.wav", "01 ACID RIFF 303"));
    // The result differs from preset 1, so number 33 really selected the user file.
    EXPECT_FALSE (userByNumber == factoryByNumber);

    // Removed so the next run of this test again sees exactly 32 listed presets.
    presetFile.deleteFile();
}

// Plain TEST with no fixture, because these options write no files.
TEST (RenderInformation, HelpVersionAndParameterList)
{
    auto run = runRenderer ({ "--help" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.startsWith ("Usage:")) << run.output;

    run = runRenderer ({ "--version" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.output.trim(), "vexolot-render 1.2.0");

    run = runRenderer ({ "--list-parameters" });
    EXPECT_EQ (run.exitCode, 0);
    const auto lines = juce::StringArray::fromLines (run.output.trimEnd());
    EXPECT_EQ (lines.size(), 49);
    EXPECT_TRUE (lines[0].startsWith ("OSC_A_WAVE")) << lines[0];
    // Checked with its exact spacing, so the listing's column widths are part of what is tested.
    EXPECT_TRUE (run.output.contains ("FLT_CUTOFF        20 to 20000 Hz, default 800")) << run.output;
}
