#pragma once

#include "SequencerSettings.h"
#include "Step.h"
#include "dsp/EngineParams.h"
#include "dsp/Voice.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace vexolot::dsp
{
/** Host time for one audio block, handed to every segment of that block. */
struct SequencerTiming
{
    bool hasPosition = false;                           // the host reported a PPQ position
    double ppqPosition = 0.0;                           // at the block's first sample
    double bpm = 120.0;                                 // host tempo, 120 when it reports none
    double hostBeatsPerSample = 120.0 / 60.0 / 48000.0; // host tempo / 60 / sample rate
};

/** One note event the clock emits within a segment. */
struct SequencerEvent
{
    int32_t sampleOffset = 0;
    bool isNoteOn = false;
    int32_t note = 0;
    float velocity = 0.0f;
};

/** The 16-step sequencer: settings, pattern words, transport and the sample-exact clock.

    Threads: processSegment, the transport calls and reset run on the audio thread; the pattern
    words are written by the message thread and read by the audio thread as whole atomic words;
    settings may be stored from either thread. */
class StepSequencer
{
public:
    /** Most events one segment can produce; later steps of a crowded segment are skipped. */
    static constexpr int maxEventsPerSegment = 64;

    StepSequencer() noexcept;

    /** Sets the sample rate and stops the transport; the pattern is left untouched. */
    void prepare (double sampleRate) noexcept;
    /** Stores the settings with their clamps. */
    void updateSettings (const SequencerSettings& settings) noexcept;
    /** The settings as stored. */
    SequencerSettings getSettings() const noexcept;

    /** A key press while SEQ_ON is on: it becomes the reference note and starts the sequencer. */
    void keyDown (int note) noexcept;
    /** A key release while SEQ_ON is on: stops the sequencer if it is the reference key. */
    void keyUp (int note) noexcept;
    /** All notes / sound off: stops the transport and forgets the sounding note. */
    void reset() noexcept;

    /** Plays the steps that fall into samples startSample..startSample + numSamples - 1 of the
        block and renders that stretch through the voice, split at every note event. */
    void processSegment (Voice& voice, int startSample, int numSamples, const SequencerTiming& timing,
                         EngineParams& params, float* left, float* right) noexcept;

    /** The step at an index 0..15; any other index gives a default step. */
    Step getStep (int index) const noexcept;
    /** Replaces a step with one word store; an index outside 0..15 is ignored. */
    void setStep (int index, const Step& step) noexcept;
    /** The packed word at an index 0..15; any other index gives the default step's word. */
    uint32_t getStepWord (int index) const noexcept;
    /** Replaces a packed word (unused high bits cleared); an index outside 0..15 is ignored. */
    void setStepWord (int index, uint32_t word) noexcept;

    /** Rewrites all 16 steps from a seed and the stored settings, keeping each step's cutoff
        offset. Message thread only. */
    void generatePattern (int seed) noexcept;

    /** Index of the step played last, -1 before the first; safe to read from any thread. */
    int getCurrentStepIndex() const noexcept { return currentStepIndex.load (std::memory_order_relaxed); }
    /** Cutoff offset -1..1 of the step reached last. */
    float getCurrentCutoff() const noexcept { return currentCutoff.load (std::memory_order_relaxed); }
    /** True while a key holds the sequencer. */
    bool isRunning() const noexcept { return running.load (std::memory_order_relaxed); }

private:
    /** The stored settings, one atomic per field, so either thread may store them. */
    struct SharedSettings
    {
        std::atomic<bool> on{ false };
        std::atomic<int32_t> scale{ 0 };
        std::atomic<int32_t> rate{ 2 };
        std::atomic<int32_t> length{ 16 };
        std::atomic<float> swing{ 0.0f };
        std::atomic<float> density{ 0.75f };
        std::atomic<float> accentAmount{ 0.3f };
        std::atomic<float> slideAmount{ 0.25f };
        std::atomic<int32_t> range{ 1 };
        std::atomic<int32_t> key{ 0 };
        std::atomic<int32_t> keyMode{ 0 };

        SequencerSettings load() const noexcept;
        void store (const SequencerSettings& settings) noexcept;
    };

    using EventList = std::array<SequencerEvent, maxEventsPerSegment>;

    double segmentPosition (int startSample, int numSamples, const SequencerTiming& timing,
                            double beatsPerSample) noexcept;
    void runSteps (const SequencerSettings& settings, int numSamples, double position,
                   double beatsPerSample, EventList& events, int& numEvents) noexcept;
    void renderEvents (Voice& voice, int startSample, int numSamples, const EventList& events,
                       int numEvents, float seqCutoff, EngineParams& params, float* left,
                       float* right) noexcept;
    uint32_t loadWord (int index) const noexcept;

    static_assert (std::atomic<uint32_t>::is_always_lock_free, "step words must be lock-free");

    // Set by prepare, read on the audio thread.
    double sampleRate = 44100.0;

    // Written by updateSettings from either thread.
    SharedSettings settings;

    // Written by the message thread (generator, grid, state load), read by the audio thread.
    std::array<std::atomic<uint32_t>, maxSteps> steps;

    // Transport and clock: audio thread only.
    double freeRunningBeats = 0.0;
    std::atomic<bool> running{ false };
    bool needsResync = true;
    int32_t heldNote = 60;
    int32_t currentNote = -1;
    int64_t nextStep = 0;
    bool releasePending = false;
    double pendingNoteOff = 0.0; // beat position of the pending release, valid while releasePending

    // Generator state: message thread only.
    uint32_t rngState = 1;

    // Written by the audio thread, read by the editor and the processor.
    std::atomic<int32_t> currentStepIndex{ -1 };
    std::atomic<float> currentCutoff{ 0.0f };
};
} // namespace vexolot::dsp
