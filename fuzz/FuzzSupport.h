#pragma once

// Shared set-up and checks for the fuzz targets: a private HOME, JUCE initialised once, and the
// invariants every target asserts (parameters in range, audio finite and within +-1).

#include "core/ParameterCatalogue.h"
#include "core/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace vexolot::fuzz
{
/** Reports a broken invariant and aborts, so libFuzzer records the input as a crash. */
[[noreturn]] inline void fail (const juce::String& what)
{
    std::fprintf (stderr, "FUZZ INVARIANT BROKEN: %s\n", what.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}

/** The private HOME created at start-up; everything the program owns lives below it. */
inline juce::File& sandboxRoot()
{
    static juce::File root;
    return root;
}

/** Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so no run touches the real user
    folder, and initialises JUCE once for the whole process. Call from LLVMFuzzerInitialize. */
inline void initialise()
{
    char pattern[] = "/tmp/vexolot-fuzz-XXXXXX";
    const char* made = ::mkdtemp (pattern);
    if (made == nullptr)
        fail ("cannot create a temporary HOME");

    const juce::String home (made);
    const auto config = home + "/.config";
    juce::File (config).createDirectory();
    ::setenv ("HOME", home.toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);
    sandboxRoot() = juce::File (home);

    // Never destroyed: at exit JUCE's own statics may already be gone before ours would be.
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);

    // The temporary HOME goes when the fuzzer exits normally.
    std::atexit ([]
                 { sandboxRoot().deleteRecursively(); });
}

/** Every file and folder below a folder, as full paths. */
inline std::set<juce::String> listTree (const juce::File& folder)
{
    std::set<juce::String> paths;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*",
                                                            juce::File::findFilesAndDirectories
                                                                | juce::File::ignoreHiddenFiles))
        paths.insert (entry.getFile().getFullPathName());
    // Hidden entries count too: a stray ".x" written by the program is still a stray file.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, ".*", juce::File::findFilesAndDirectories))
        paths.insert (entry.getFile().getFullPathName());
    return paths;
}

/** Aborts when a parameter's value is not finite or lies outside its range. */
inline void checkParameters (juce::AudioProcessorValueTreeState& apvts)
{
    for (const auto& row : parameterCatalogue())
    {
        auto* parameter = apvts.getParameter (row.id);
        auto* raw = apvts.getRawParameterValue (row.id);
        if (parameter == nullptr || raw == nullptr)
            fail (juce::String ("missing parameter ") + row.id);

        const float normalised = parameter->getValue();
        if (!std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            fail (juce::String (row.id) + " normalised value out of range: " + juce::String (normalised));

        const float value = raw->load();
        float low = 0.0f, high = 1.0f;
        if (row.kind == ParameterSpec::Kind::floating)
        {
            low = row.start;
            high = row.end;
        }
        else if (row.kind == ParameterSpec::Kind::choice)
        {
            high = static_cast<float> (row.numLabels - 1);
        }
        if (!std::isfinite (value) || value < low || value > high)
            fail (juce::String (row.id) + " value out of range: " + juce::String (value));
    }
}

/** Aborts when a sample is not finite or lies outside +-1. */
inline void checkAudio (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (data[i]) || std::abs (data[i]) > 1.0f)
                fail ("sample " + juce::String (i) + " of channel " + juce::String (ch) + " is "
                      + juce::String (data[i]));
    }
}

/** Plays a held note for a few blocks and checks the output. */
inline void renderAndCheck (VexolotAudioProcessor& processor, int numBlocks = 8, int blockSize = 256)
{
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < numBlocks; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
        if (block == numBlocks / 2)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), blockSize / 3);
        processor.processBlock (buffer, midi);
        checkAudio (buffer);
    }
}
} // namespace vexolot::fuzz
