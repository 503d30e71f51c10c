/*
 * Runs one command-line request on the message thread as a chain of posted steps. start stores the
 * completion callback and posts setUp, which handles the listings, checks the options, reads the
 * MIDI and state files, builds the plug-in and applies state, preset and --set values in that
 * order. The render is posted behind any work the plug-in has queued. renderAndSave then seeds the
 * pattern, streams audio from Renderer into WavWriter under a progress bar and saves the state.
 * Each path ends in fail or finish, which hands the exit code to onFinished.
 */
#include "RenderCommand.h"

#include "Interruption.h"
#include "ProgressBar.h"
#include "Renderer.h"
#include "SoundSetup.h"
#include "StagedFile.h"
#include "WavWriter.h"
#include "core/PluginProcessor.h"

#include <cmath>
#include <cstdio>

namespace vexolot::render
{
namespace
{
    constexpr const char* programName = "vexolot-render";

    // Flushes after each write so a message is out at once, even when the stream is redirected and
    // buffered, and lines on stdout and stderr keep the order they were printed in.
    void print (std::FILE* stream, const juce::String& text)
    {
        std::fputs (text.toRawUTF8(), stream);
        std::fflush (stream);
    }

    // Single quotes make paths with spaces readable in messages.
    juce::String quoted (const juce::File& file) { return "'" + file.getFullPathName() + "'"; }

    // Turns a linear peak into dBFS to one decimal: 200 × log10 gives tenths of a decibel, e.g. a
    // gain of 0.5 gives -60.2, rounded to -60, printed as -6.0 dBFS.
    juce::String decibels (float gain)
    {
        // The logarithm has no value at zero or below, so silence reads as minus infinity.
        if (gain <= 0.0f)
            return "-inf dBFS";

        // Rounded to a tenth first, so a level just under full scale shows as 0.0, not -0.0.
        const auto tenths = std::round (200.0 * std::log10 (static_cast<double> (gain)));
        // Only a level above full scale gets a sign: a gain of 2.0 gives 60 tenths and prints as
        // +6.0 dBFS.
        return (tenths > 0.0 ? "+" : "") + juce::String (tenths == 0.0 ? 0.0 : tenths / 10.0, 1) + " dBFS";
    }

    // The plug-in defers some work to the message thread (the pattern is re-generated after a
    // state load or a change of the sequencer amounts). Posting twice runs after that work and
    // after anything it posts in turn.
    void afterPendingMessages (std::function<void()> work)
    {
        juce::MessageManager::callAsync ([work = std::move (work)]
                                         { juce::MessageManager::callAsync (work); });
    }
} // namespace

void printError (const juce::String& message) { print (stderr, juce::String (programName) + ": error: " + message + "\n"); }

void printWarning (const juce::String& message) { print (stderr, juce::String (programName) + ": warning: " + message + "\n"); }

RenderCommand::RenderCommand (RenderOptions o)
    : options (std::move (o))
{
}

RenderCommand::~RenderCommand() = default;

// The posted steps capture this, so the command must stay alive until onFinished has been called;
// start itself returns at once.
void RenderCommand::start (std::function<void (int)> callback)
{
    onFinished = std::move (callback);
    juce::MessageManager::callAsync ([this]
                                     { setUp(); });
}

// Usage errors are checked first, then files, and only then is the plug-in built, so a bad command
// line fails before any file is read.
void RenderCommand::setUp()
{
    using Action = RenderOptions::Action;

    // The listings need only a plug-in, none of the file checks.
    if (options.action == Action::listPresets || options.action == Action::listParameters)
    {
        listAndFinish();
        return;
    }

    // rendersAudio is true as soon as either a MIDI file or -o is given, so a run with neither
    // must at least save a state; a run with only one of them is reported by the two checks below.
    if (!options.rendersAudio() && options.saveStateFile == juce::File())
        return fail (juce::Result::fail ("nothing to do: give a MIDI file and -o OUTPUT.wav (see --help)"), ExitCode::usageError);

    if (options.rendersAudio() && options.output == juce::File())
        return fail (juce::Result::fail ("no output file: add -o OUTPUT.wav"), ExitCode::usageError);

    if (options.rendersAudio() && options.input == juce::File())
        return fail (juce::Result::fail ("no MIDI file to render"), ExitCode::usageError);

    // File problems go through fail with the default failure code, not the usage code.
    if (auto r = checkFiles(); r.failed())
        return fail (r);

    // createProcessor has already reported its failure.
    if (!createProcessor())
        return;

    // The order of the sound options: the state as a whole, then a preset's sound over it, then
    // single parameters.
    if (options.stateFile != juce::File())
        if (auto r = applyState (*processor, stateToLoad, vexolot->getValueTreeState().state.getType(), options.stateFile); r.failed())
            return fail (r);

    if (options.preset.isNotEmpty())
        if (auto r = applyPreset (*vexolot, options.preset); r.failed())
            return fail (r);

    // The --set values come last so they override both the state and the preset.
    if (auto r = applyAssignments (*processor, options.assignments); r.failed())
        return fail (r);

    // Deferred so that the pattern the plug-in re-generates after these changes is in place before
    // the seed and the render.
    afterPendingMessages ([this]
                          { renderAndSave(); });
}

// Loads the MIDI part and the state bytes into members, then checks the output paths; the first
// failure is returned for setUp to report.
juce::Result RenderCommand::checkFiles()
{
    if (options.rendersAudio())
        if (auto r = MidiPart::load (options.input, part); r.failed())
            return r;

    if (options.stateFile != juce::File())
        if (auto r = readStateFile (options.stateFile, stateToLoad); r.failed())
            return r;

    // Checked against the input and state files, with --force deciding about an existing file.
    if (options.rendersAudio())
        if (auto r = checkOutputTarget (options.output, { options.input, options.stateFile }, options.force); r.failed())
            return r;

    if (options.saveStateFile != juce::File())
    {
        // Rendered audio and the saved state cannot share one file.
        if (options.saveStateFile == options.output)
            return juce::Result::fail ("-o and --save-state name the same file " + quoted (options.output));

        // Replacing the state that was loaded is allowed (with --force): it has been read already.
        if (auto r = checkOutputTarget (options.saveStateFile, { options.input }, options.force); r.failed())
            return r;
    }

    return juce::Result::ok();
}

bool RenderCommand::createProcessor()
{
    // processor owns the plug-in from here; vexolot points at the same object, owns nothing, and
    // is null when the plug-in is not a VexolotAudioProcessor or was not created, since
    // dynamic_cast of a null pointer gives null.
    processor.reset (createPluginFilter());
    vexolot = dynamic_cast<VexolotAudioProcessor*> (processor.get());

    if (vexolot == nullptr)
    {
        fail (juce::Result::fail ("the plug-in could not be created"));
        return false;
    }

    return true;
}

void RenderCommand::listAndFinish()
{
    if (!createProcessor())
        return;

    // Listings go to stdout so they can be piped; errors still go to stderr.
    print (stdout, options.action == RenderOptions::Action::listPresets ? describePresets (*vexolot)
                                                                        : describeParameters (*processor));
    finish (ExitCode::success);
}

void RenderCommand::renderAndSave()
{
    // An explicit --seed wins; with --state and no seed the state's own pattern is kept; otherwise
    // defaultSeed keeps runs repeatable.
    if (options.seed)
        applySeed (*vexolot, *options.seed);
    else if (options.stateFile == juce::File())
        applySeed (*vexolot, defaultSeed);

    // The state the options produced, before any audio runs.
    juce::MemoryBlock stateToSave;
    if (options.saveStateFile != juce::File())
        processor->getStateInformation (stateToSave);

    juce::String summary;

    if (options.rendersAudio())
    {
        // No notes is only a warning: the render still runs over the tail.
        if (part.numNotes == 0)
            printWarning (quoted (options.input) + " contains no notes");

        Renderer renderer (*processor, part, { options.sampleRate, options.blockSize, options.tailSeconds });
        WavWriter writer (options.output, options.sampleRate, renderer.getNumChannels(), options.bitDepth);

        // Opening before rendering makes an unwritable output fail before any time is spent on
        // audio.
        if (auto r = writer.open(); r.failed())
            return fail (r);

        // The bar's total is the longest the output can be; a render that stops on silence just
        // ends early.
        ProgressBar progressBar (part.lengthSeconds + options.tailSeconds);
        const double startMs = juce::Time::getMillisecondCounterHiRes();

        // A false return from the sink ends the render as sinkFailed; a false return from the
        // progress callback, once an interruption was requested, ends it as cancelled.
        const auto result = renderer.render ([&writer] (const float* const* channels, int numSamples)
                                             { return writer.write (channels, numSamples); },
                                             [&progressBar] (double fraction)
                                             {
                                                 progressBar.update (fraction);
                                                 return !interruptionRequested();
                                             });

        // Clamped to one millisecond so the realtime factor below never divides by zero.
        const double elapsedSeconds = std::max (1.0e-3, (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0);
        // Cleared before any error or summary is printed, so the text does not land on the bar's
        // line.
        progressBar.clear();

        // Returning here skips commit, which is what the message reports as nothing written.
        if (result.outcome == Renderer::Outcome::cancelled)
            return fail (juce::Result::fail ("interrupted; nothing was written"), interruptionExitCode());

        if (result.outcome == Renderer::Outcome::sinkFailed)
            return fail (juce::Result::fail ("cannot write " + quoted (options.output) + ": the disk may be full"));

        // Reached only after a complete render, so every failure above returns before commit.
        if (auto r = writer.commit(); r.failed())
            return fail (r);

        // Peaks above full scale clip only in the integer formats; 32-bit float keeps them, so no
        // warning then.
        if (result.peak > 1.0f && options.bitDepth != BitDepth::float32)
            printWarning ("the output clips (peak " + decibels (result.peak)
                          + "); lower MASTER_VOLUME or use --bit-depth 32f");

        // Counted from the samples written, which can be fewer than MIDI length plus tail when the
        // render stopped on silence; e.g. 96000 samples at 48000 Hz print as 2.000 s.
        const double seconds = double (result.numSamples) / options.sampleRate;
        summary << "Wrote " << quoted (options.output) << ": " << juce::String (seconds, 3) << " s, "
                << juce::String (options.sampleRate, 0) << " Hz " << describe (options.bitDepth)
                << (renderer.getNumChannels() == 2 ? " stereo" : "") << ", peak " << decibels (result.peak) << ", "
                << juce::String (seconds / elapsedSeconds, 1) << "x realtime";
    }

    // The state is saved after the audio, so any render failure above leaves no state file either;
    // with rendering off only this part runs.
    if (options.saveStateFile != juce::File())
    {
        if (auto r = writeFileAtomically (options.saveStateFile, stateToSave); r.failed())
            return fail (r);

        // Joins onto the render summary when there is one, otherwise starts the sentence.
        summary << (summary.isEmpty() ? "Saved the state to " : "; state saved to ") << quoted (options.saveStateFile);
    }

    print (stdout, summary + "\n");
    finish (ExitCode::success);
}

void RenderCommand::fail (const juce::Result& result, int exitCode)
{
    printError (result.getErrorMessage());
    finish (exitCode);
}

void RenderCommand::finish (int exitCode)
{
    // onFinished is empty if start was never called, so the call is guarded.
    if (onFinished != nullptr)
        onFinished (exitCode);
}
} // namespace vexolot::render
