#pragma once

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <map>
#include <string>
#include <optional>

namespace vexolot::test
{
/** What one run of the renderer did. */
struct RenderRun
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

/** Runs the built renderer with these arguments (no shell in between) and waits for it. */
inline RenderRun runRenderer (const juce::StringArray& args)
{
    juce::StringArray command{ VEXOLOT_RENDER_BIN };
    command.addArray (args);

    juce::ChildProcess process;
    RenderRun run;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;

    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    run.exitCode = static_cast<int> (process.getExitCode());
    return run;
}

/** A file shipped in examples/. */
inline juce::File example (const char* name) { return juce::File (VEXOLOT_EXAMPLES).getChildFile (name); }

/** The full path of a file, as an argument. */
inline juce::String arg (const juce::File& file) { return file.getFullPathName(); }

/** A WAV file read back. */
struct WavFile
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool isFloat = false;
    juce::AudioBuffer<float> audio;
};

inline std::optional<WavFile> readWav (const juce::File& file)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};

    WavFile wav;
    wav.sampleRate = reader->sampleRate;
    wav.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    wav.isFloat = reader->usesFloatingPointData;
    wav.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&wav.audio, 0, wav.audio.getNumSamples(), 0, true, true);
    return wav;
}

/** A fresh folder for one test's files, removed afterwards. */
class RenderFixture : public ::testing::Test
{
protected:
    RenderFixture() { folder.createDirectory(); }
    ~RenderFixture() override { folder.deleteRecursively(); }

    /** Every file under the folder (hidden ones too) with its content. */
    std::map<juce::String, std::string> snapshot() const
    {
        // Plain byte strings: JUCE's MemoryBlock compares empty blocks through a null pointer.
        std::map<juce::String, std::string> files;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
        {
            juce::MemoryBlock data;
            if (!entry.isDirectory())
                entry.getFile().loadFileAsData (data);
            files[entry.getFile().getRelativePathFrom (folder)] = data.isEmpty() ? std::string()
                                                                                 : std::string (static_cast<const char*> (data.getData()), data.getSize());
        }
        return files;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("vexolot-render-test", {}, false);
};

/** The bytes of a file. */
inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}
} // namespace vexolot::test
