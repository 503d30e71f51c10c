#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace vexolot::render
{
/** Sample formats the renderer writes. */
enum class BitDepth
{
    int16,
    int24,
    float32
};

/** One --set ID=VALUE, as typed; checked against the processor's parameters later. */
struct ParameterAssignment
{
    juce::String id;
    juce::String value;
};

/** What the command line asked for. */
struct RenderOptions
{
    /** What the program does with the options. */
    enum class Action
    {
        render,
        showHelp,
        showVersion,
        listPresets,
        listParameters
    };

    Action action = Action::render;
    juce::File input;
    juce::File output;
    juce::String preset;
    juce::File stateFile;
    juce::File saveStateFile;
    std::vector<ParameterAssignment> assignments;
    std::optional<int> seed;
    double sampleRate = 48000.0;
    BitDepth bitDepth = BitDepth::int24;
    int blockSize = 512;
    double tailSeconds = 2.0;
    bool force = false;

    /** True when a MIDI file is to be rendered (rather than only a state saved). */
    bool rendersAudio() const { return input != juce::File() || output != juce::File(); }

    /** Reads the arguments; a failure names the argument at fault. Files are resolved against the
        working directory. */
    static juce::Result parse (const juce::ArgumentList& args, RenderOptions& result);

    /** The text --help prints. */
    static juce::String usage (const juce::String& programName);
};

/** The whole text as a finite number ("12abc" and "" are not numbers). */
std::optional<double> parseNumber (const juce::String& text);

/** The number of bits per sample in the WAV file. */
int bitsPerSample (BitDepth depth);

/** "16-bit", "24-bit" or "32-bit float". */
juce::String describe (BitDepth depth);

/** An argument list holding the arguments exactly as the shell passed them: JUCE's own constructors
    trim, unquote and drop empty arguments, which would change file names. */
juce::ArgumentList makeArgumentList (int argc, char* argv[]);
} // namespace vexolot::render
