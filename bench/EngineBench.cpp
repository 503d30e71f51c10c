/*
 * Measures how fast SynthEngine renders, using Google Benchmark, in three cases: an idle engine
 * producing silence, and a one-bar, sixteen-step acid line played with default parameters and
 * again with fuzz distortion and LFO to cutoff. barEvents turns the pattern into note events at
 * exact sample offsets. renderBar plays them in 512-sample blocks, splitting each block at every
 * event offset so each note starts on its exact sample. The engine is prepared once and reused, so
 * its state carries over from one bar to the next. Each benchmark reports audio seconds rendered
 * per second of measured time.
 */
#include "dsp/SynthEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
using vexolot::dsp::EngineParams;
using vexolot::dsp::SynthEngine;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int stepSamples = 6000; // a 16th note at 120 BPM and 48 kHz
// Half a step, 3000 samples: a step that does not slide releases its note 3000 samples after it
// starts.
constexpr int gateSamples = stepSamples / 2;

struct Step
{
    int note;
    bool accent;
    bool slide; // tied into the next step
};

// One bar of a typical acid line.
constexpr Step pattern[] = {
    { 36, true, false },
    { 36, false, true },
    { 48, false, false },
    { 39, false, false },
    { 36, true, true },
    { 43, false, false },
    { 46, false, true },
    { 48, true, false },
    { 36, false, false },
    { 51, true, true },
    { 48, false, true },
    { 43, false, false },
    { 36, false, false },
    { 38, true, false },
    { 39, false, true },
    { 41, true, false },
};

struct Event
{
    int offset;
    int note;
    float velocity; // 0 for a note-off
};

/** The bar as sample-exact events: a slide sends the next note-on before the old note-off. */
std::vector<Event> barEvents()
{
    std::vector<Event> events;
    const auto numSteps = (int) std::size (pattern);

    for (int i = 0; i < numSteps; ++i)
    {
        const auto& step = pattern[i];
        // Wraps around, so step 0 looks at step 15; step 15 does not slide, so step 0 adds no
        // extra note-off.
        const auto& previous = pattern[(i + numSteps - 1) % numSteps];
        const auto start = i * stepSamples;
        // An accented step gets velocity 110/127, about 0.87; any other step gets 0.6.
        events.push_back ({ start, step.note, step.accent ? 110.0f / 127.0f : 0.6f });

        // This note-off is pushed after the new note-on, so the engine sees the notes overlap. For
        // example, step 1 (36, slide) into step 2 (48) gives, at offset 12000, note-on 48 and then
        // note-off 36. When the note is the same, the note-off is left out because it would end
        // the new note.
        if (previous.slide && previous.note != step.note)
            events.push_back ({ start, previous.note, 0.0f });

        // Within a step the offsets run start, start, start + 3000, all below the next step's
        // start, so the events come out sorted. renderBar relies on this order.
        if (!step.slide)
            events.push_back ({ start + gateSamples, step.note, 0.0f });
    }

    return events;
}

/** Renders one bar in host-sized blocks, split at every event, as the processor does. */
void renderBar (SynthEngine& engine, const EngineParams& params, const std::vector<Event>& events,
                std::vector<float>& left, std::vector<float>& right)
{
    // 16 × 6000 = 96000 samples. That is 187 full blocks of 512 plus a last block clamped to 256
    // samples.
    const auto barLength = (int) std::size (pattern) * stepSamples;
    // Kept across blocks: events are consumed strictly in order through the whole bar.
    size_t next = 0;

    for (int blockStart = 0; blockStart < barLength; blockStart += blockSize)
    {
        const auto blockEnd = std::min (blockStart + blockSize, barLength);
        engine.setParameters (params);
        auto cursor = blockStart;

        while (next < events.size() && events[next].offset < blockEnd)
        {
            const auto& e = events[next++];

            // Events that share an offset with the cursor, such as a note-on and a note-off at the
            // same sample, render nothing between them.
            if (e.offset > cursor)
            {
                // The buffers hold only one block, so writes are offset from the block start, and
                // each block overwrites the previous one.
                engine.render (left.data() + (cursor - blockStart), right.data() + (cursor - blockStart), e.offset - cursor);
                cursor = e.offset;
            }

            if (e.velocity > 0.0f)
                engine.noteOn (e.note, e.velocity);
            else
                engine.noteOff (e.note);
        }

        // Renders from the last event, or from the block start if there was none, to the end of
        // the block.
        if (blockEnd > cursor)
            engine.render (left.data() + (cursor - blockStart), right.data() + (cursor - blockStart), blockEnd - cursor);
    }
}

// Multiplies the audio per iteration by the iteration count; kIsRate then makes the library divide
// that total by the elapsed time.
void reportRealtimeFactor (benchmark::State& state, double audioSecondsPerIteration)
{
    // Seconds of audio rendered per second of CPU time.
    state.counters["realtime"] = benchmark::Counter (audioSecondsPerIteration * (double) state.iterations(),
                                                     benchmark::Counter::kIsRate);
}

void playLine (benchmark::State& state, const EngineParams& params)
{
    SynthEngine engine;
    engine.prepare (sampleRate, blockSize);
    engine.setParameters (params);
    // The events are built outside the timed loop, so only rendering is measured.
    const auto events = barEvents();
    std::vector<float> left (blockSize), right (blockSize);

    for (auto _ : state)
    {
        renderBar (engine, params, events, left, right);
        // Together these stop the compiler from discarding the rendered samples as unused.
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    // 96000 / 48000 = 2 seconds of audio per iteration.
    reportRealtimeFactor (state, (double) std::size (pattern) * stepSamples / sampleRate);
}
} // namespace

static void BM_SilentEngine (benchmark::State& state)
{
    SynthEngine engine;
    engine.prepare (sampleRate, blockSize);
    // No notes are ever sent, so this measures only the engine's idle cost per block.
    engine.setParameters ({});
    std::vector<float> left (blockSize), right (blockSize);

    for (auto _ : state)
    {
        engine.render (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    // 512 / 48000, about 10.7 ms of audio per iteration.
    reportRealtimeFactor (state, blockSize / sampleRate);
}
BENCHMARK (BM_SilentEngine);

static void BM_AcidLineDefault (benchmark::State& state)
{
    playLine (state, {});
}
BENCHMARK (BM_AcidLineDefault)->Unit (benchmark::kMillisecond);

static void BM_AcidLineFuzzLfo (benchmark::State& state)
{
    EngineParams params;
    params.distType = 3; // FUZZ
    // At 0.5, LFO to cutoff is halfway through its 0 to 1 range.
    params.lfoToCut = 0.5f;
    playLine (state, params);
}
BENCHMARK (BM_AcidLineFuzzLfo)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
