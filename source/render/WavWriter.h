#pragma once

#include "RenderOptions.h"
#include "StagedFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace vexolot::render
{
/** Writes a WAV file through a staged file: the target appears only once commit() succeeds. */
class WavWriter
{
public:
    /** Prepares a writer for the target; nothing is created until open(). */
    WavWriter (const juce::File& target, double sampleRate, int numChannels, BitDepth depth);

    /** Creates the temporary file and writes the header. */
    juce::Result open();

    /** Appends samples from each channel; false after a write error. */
    bool write (const float* const* channels, int numSamples);

    /** Finishes the file and moves it over the target. */
    juce::Result commit();

private:
    StagedFile staged;
    double sampleRate;
    int numChannels;
    BitDepth depth;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    bool writeFailed = false;
};
} // namespace vexolot::render
