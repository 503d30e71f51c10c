// The renderer's inputs: its command line and the MIDI file it reads.
//
// Byte 0 chooses: even = the rest is a command line (arguments separated by NUL bytes), odd = the
// rest is a MIDI file.

#include "FuzzSupport.h"

#include "render/MidiPart.h"
#include "render/RenderOptions.h"

#include <vector>

namespace
{
void fuzzArguments (const uint8_t* data, size_t size)
{
    // argv[0] is the program name. The empty string added next means even an empty input yields
    // one empty argument.
    std::vector<std::string> words (1, "vexolot-render");
    words.emplace_back();
    for (size_t i = 0; i < size; ++i)
    {
        // Each NUL byte starts a new argument, so consecutive NULs give empty arguments: "-r",
        // NUL, NUL, "x" becomes "-r", "", "x".
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back (static_cast<char> (data[i]));
    }

    // The pointers point into the strings in words, which are not changed after this, so the
    // pointers stay valid.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());

    auto args = vexolot::render::makeArgumentList (static_cast<int> (argv.size()), argv.data());
    vexolot::render::RenderOptions options;
    // A command line the parser rejects passes; only accepted options are checked against the
    // invariants.
    if (vexolot::render::RenderOptions::parse (args, options).failed())
        return;

    if (!std::isfinite (options.sampleRate) || options.sampleRate <= 0.0)
        vexolot::fuzz::fail ("accepted sample rate " + juce::String (options.sampleRate));
    if (options.blockSize < 1)
        vexolot::fuzz::fail ("accepted block size " + juce::String (options.blockSize));
    if (!std::isfinite (options.tailSeconds) || options.tailSeconds < 0.0)
        vexolot::fuzz::fail ("accepted tail " + juce::String (options.tailSeconds));
    // The seed is optional. When it is present, any value below 1 breaks the invariant.
    if (options.seed && *options.seed < 1)
        vexolot::fuzz::fail ("accepted seed " + juce::String (*options.seed));
}

void fuzzMidiFile (const uint8_t* data, size_t size)
{
    // The same file name is overwritten on every run.
    const auto file = vexolot::fuzz::sandboxRoot().getChildFile ("input.mid");
    if (!file.replaceWithData (data, size))
        vexolot::fuzz::fail ("cannot write the fuzzed MIDI file");

    vexolot::render::MidiPart part;
    if (vexolot::render::MidiPart::load (file, part).failed())
        return;

    if (!std::isfinite (part.lengthSeconds) || part.lengthSeconds < 0.0)
        vexolot::fuzz::fail ("length " + juce::String (part.lengthSeconds));

    // Starting at 0 means a negative first timestamp fails too. Timestamps must be finite, never
    // decrease, and not exceed the part's length.
    double previous = 0.0;
    for (const auto& event : part.events)
    {
        const double t = event.getTimeStamp();
        if (!std::isfinite (t) || t < previous || t > part.lengthSeconds)
            vexolot::fuzz::fail ("event at " + juce::String (t) + " after " + juce::String (previous)
                                 + ", length " + juce::String (part.lengthSeconds));
        previous = t;
    }

    // Queries the tempo map at the start, middle and end of the part. Each position must have a
    // positive finite tempo and a time signature of at least 1/1.
    for (const double t : { 0.0, part.lengthSeconds * 0.5, part.lengthSeconds })
    {
        const auto position = part.tempoMap.positionAt (t);
        if (!std::isfinite (position.bpm) || position.bpm <= 0.0 || !std::isfinite (position.ppq)
            || !std::isfinite (position.lastBarStartPpq) || position.numerator < 1 || position.denominator < 1)
            vexolot::fuzz::fail ("tempo map position at " + juce::String (t));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Runs first because sandboxRoot is set inside initialise.
    vexolot::fuzz::initialise();
    // Relative file names resolve against the temporary folder.
    vexolot::fuzz::sandboxRoot().setAsCurrentWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1 || size > 256 * 1024)
        return -1;

    // Only the lowest bit of byte 0 is used; its other bits are ignored.
    if ((data[0] & 1) == 0)
        fuzzArguments (data + 1, size - 1);
    else
        fuzzMidiFile (data + 1, size - 1);
    return 0;
}
