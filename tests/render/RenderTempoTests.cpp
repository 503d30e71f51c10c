#include "RenderTestSupport.h"

#include <cmath>

using namespace vexolot::test;

namespace
{
constexpr int ticksPerQuarter = 96;
constexpr double firstTempo = 120.0;
constexpr double secondTempo = 135.0;
constexpr double changeBeat = 6.0; // in the middle of the second bar
constexpr double endBeat = 14.0;

/** One key held throughout, with the tempo changing at changeBeat. */
juce::File writeTempoChangeFile (const juce::File& file)
{
    const auto tempoEvent = [] (double bpm, double beat)
    {
        return juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / bpm)).withTimeStamp (beat * ticksPerQuarter);
    };

    juce::MidiMessageSequence track;
    track.addEvent (tempoEvent (firstTempo, 0.0));
    track.addEvent (tempoEvent (secondTempo, changeBeat));
    track.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 45), endBeat * ticksPerQuarter);
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (track);

    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (midi.writeTo (out, 0));
    return file;
}

/** Sample positions where the sound turns loud after at least 10 ms of near silence. */
std::vector<int> findOnsets (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const float peak = audio.getMagnitude (0, audio.getNumSamples());
    const float loud = 0.3f * peak, quiet = 0.1f * peak;
    const int gapSamples = juce::roundToInt (0.01 * sampleRate);

    std::vector<int> onsets;
    bool armed = true;
    int quietRun = 0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const float level = std::max (std::abs (audio.getSample (0, i)), std::abs (audio.getSample (1, i)));
        if (armed && level > loud)
        {
            onsets.push_back (i);
            armed = false;
        }

        quietRun = level < quiet ? quietRun + 1 : 0;
        armed = armed || quietRun >= gapSamples;
    }
    return onsets;
}
} // namespace

TEST_F (RenderFixture, TheSequencerFollowsATempoChangeInTheFile)
{
    const auto midi = writeTempoChangeFile (folder.getChildFile ("tempo-change.mid"));
    const auto out = folder.getChildFile ("tempo.wav");

    // Eighth-note steps, every one a note with the same level and no slide, short release: each
    // step is one separate burst of sound.
    const auto run = runRenderer ({ arg (midi), "--preset", "1", "--set", "SEQ_ON=1", "--set", "SEQ_RATE=0", "--set", "SEQ_DENSITY=1",
                                    "--set", "SEQ_SLIDE_AMT=0", "--set", "SEQ_ACCENT_AMT=0", "--set", "SEQ_RANGE=0", "--set",
                                    "AMP_ATTACK=1", "--set", "AMP_SUSTAIN=1", "--set", "AMP_RELEASE=5", "--set", "FLT_ENV_MOD=0",
                                    "--seed", "11", "--tail", "0.2", "--bit-depth", "32f", "-o", arg (out) });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto wav = readWav (out);
    ASSERT_TRUE (wav.has_value());
    const double rate = wav->sampleRate;

    // Steps every half beat at the first tempo up to the change, then at the second; the change
    // falls between two steps of a clock that would run from seconds at the new tempo alone, so
    // only a position taken from the tempo map keeps the steps on this grid.
    std::vector<double> expected;
    for (double beat = 0.0; beat < endBeat - 1.0e-9; beat += 0.5)
        expected.push_back (beat < changeBeat ? beat * 60.0 / firstTempo
                                              : changeBeat * 60.0 / firstTempo + (beat - changeBeat) * 60.0 / secondTempo);

    const auto onsets = findOnsets (wav->audio, rate);
    ASSERT_EQ (onsets.size(), expected.size());

    for (size_t i = 0; i < onsets.size(); ++i)
    {
        const double lateMs = (onsets[i] / rate - expected[i]) * 1000.0;
        EXPECT_GT (lateMs, -1.0) << "step " << i;
        EXPECT_LT (lateMs, 4.0) << "step " << i;
    }
}
