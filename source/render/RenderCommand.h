#pragma once

#include "MidiPart.h"
#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class VexolotAudioProcessor;

namespace vexolot::render
{
/** Exit codes of the program. */
struct ExitCode
{
    static constexpr int success = 0;
    static constexpr int failure = 1;    // the work could not be done: bad input, unwritable output
    static constexpr int usageError = 2; // the command line is wrong
};

/** Carries out the command line's request on the message thread: checks the inputs and outputs,
    sets up the plug-in, renders and writes the files, and prints the outcome. */
class RenderCommand
{
public:
    /** The seed of the pattern when neither --seed nor --state gives one, so that the same
        command always renders the same audio. */
    static constexpr int defaultSeed = 1;

    explicit RenderCommand (RenderOptions options);
    ~RenderCommand();

    /** Begins the work on the message thread; onFinished receives the exit code at the end. */
    void start (std::function<void (int exitCode)> onFinished);

private:
    void setUp();
    void renderAndSave();
    juce::Result checkFiles();
    bool createProcessor();
    void listAndFinish();
    void fail (const juce::Result& result, int exitCode = ExitCode::failure);
    void finish (int exitCode);

    RenderOptions options;
    MidiPart part;
    juce::MemoryBlock stateToLoad;
    std::unique_ptr<juce::AudioProcessor> processor;
    VexolotAudioProcessor* vexolot = nullptr;
    std::function<void (int)> onFinished;
};

/** Prints "vexolot-render: error: message" on stderr. */
void printError (const juce::String& message);

/** Prints "vexolot-render: warning: message" on stderr. */
void printWarning (const juce::String& message);
} // namespace vexolot::render
