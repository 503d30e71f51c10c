/*
 * Drives a sample-exact step clock from the host's beat position or a free-running counter, turns
 * the stored step words into note-on and note-off events within one segment, and renders the voice
 * in slices between those events. processSegment loads the settings, derives beats per sample,
 * asks segmentPosition for the segment's start beat, lets runSteps fill a fixed event list and
 * hands it to renderEvents. nextStep, currentNote, releasePending and pendingNoteOff carry across
 * segments; keyDown, prepare and reset set needsResync so the next playing segment realigns
 * nextStep to the position.
 */
#include "StepSequencer.h"

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
namespace
{
    constexpr double defaultSampleRate = 44100.0;
    constexpr double defaultTempo = 120.0;
    constexpr double minTempo = 1.0, maxTempo = 1000.0; // exclusive bounds of a usable host tempo

    /** Host positions beyond this many beats (or not finite) are not trusted. */
    constexpr double maxHostPosition = 1.0e12;

    /** A note is held for this fraction of a step unless the next step ties or slides. */
    constexpr double gateFraction = 7.0 / 12.0;
    /** Full swing delays every second step by this fraction of a step. */
    constexpr double maxSwingDelay = 1.0 / 3.0;

    /** Absorb rounding so that a step exactly on a boundary is counted on its own side. */
    constexpr double stepEpsilon = 1.0e-9;
    constexpr double sampleEpsilon = 1.0e-6;

    int64_t wrapIndex (int64_t step, int64_t length) noexcept { return ((step % length) + length) % length; }
} // namespace

//==============================================================================
SequencerSettings StepSequencer::SharedSettings::load() const noexcept
{
    // Each field is a separate relaxed load, so a load racing a store can mix old and new fields;
    // every stored field was clamped on its own, so each stays in its range.
    constexpr auto order = std::memory_order_relaxed;
    SequencerSettings s;
    s.on = on.load (order);
    s.scale = scale.load (order);
    s.rate = rate.load (order);
    s.length = length.load (order);
    s.swing = swing.load (order);
    s.density = density.load (order);
    s.accentAmount = accentAmount.load (order);
    s.slideAmount = slideAmount.load (order);
    s.range = range.load (order);
    s.key = key.load (order);
    s.keyMode = keyMode.load (order);
    return s;
}

void StepSequencer::SharedSettings::store (const SequencerSettings& s) noexcept
{
    constexpr auto order = std::memory_order_relaxed;
    on.store (s.on, order);
    scale.store (s.scale, order);
    rate.store (s.rate, order);
    length.store (s.length, order);
    swing.store (s.swing, order);
    density.store (s.density, order);
    accentAmount.store (s.accentAmount, order);
    slideAmount.store (s.slideAmount, order);
    range.store (s.range, order);
    key.store (s.key, order);
    keyMode.store (s.keyMode, order);
}

//==============================================================================
StepSequencer::StepSequencer() noexcept
{
    // Every step starts as defaultStepWord: degree 0, octave 0, a plain note.
    for (auto& word : steps)
        word.store (defaultStepWord, std::memory_order_relaxed);
}

void StepSequencer::prepare (double newSampleRate) noexcept
{
    // A zero, negative or NaN rate falls back to 44100 so beatsPerSample stays finite.
    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : defaultSampleRate;
    releasePending = false;
    running.store (false, std::memory_order_relaxed);
    needsResync = true;
    currentNote = -1;
    nextStep = 0;
    freeRunningBeats = 0.0;
    currentCutoff.store (0.0f, std::memory_order_relaxed);
}

void StepSequencer::updateSettings (const SequencerSettings& newSettings) noexcept
{
    settings.store (clampSettings (newSettings));
}

SequencerSettings StepSequencer::getSettings() const noexcept { return settings.load(); }

void StepSequencer::keyDown (int note) noexcept
{
    // A later key replaces the reference note; needsResync makes the step under the current
    // position play in the next segment.
    heldNote = note;
    running.store (true, std::memory_order_relaxed);
    needsResync = true;
}

void StepSequencer::keyUp (int note) noexcept
{
    // Only releasing the reference key stops: after pressing 60 then 64, releasing 60 leaves it
    // running and releasing 64 stops it.
    if (running.load (std::memory_order_relaxed) && note == heldNote)
        running.store (false, std::memory_order_relaxed);
}

void StepSequencer::reset() noexcept
{
    running.store (false, std::memory_order_relaxed);
    needsResync = true;
    currentNote = -1;
    nextStep = 0;
    freeRunningBeats = 0.0;
    releasePending = false;
    currentCutoff.store (0.0f, std::memory_order_relaxed);
}

//==============================================================================
Step StepSequencer::getStep (int index) const noexcept { return unpackStep (getStepWord (index)); }

void StepSequencer::setStep (int index, const Step& step) noexcept { setStepWord (index, packStep (step)); }

uint32_t StepSequencer::getStepWord (int index) const noexcept
{
    // Range checked because steps holds exactly maxSteps atomics.
    return (index >= 0 && index < maxSteps) ? loadWord (index) : defaultStepWord;
}

void StepSequencer::setStepWord (int index, uint32_t word) noexcept
{
    // Keeps bits 0-21, the fields packStep writes, so higher bits never reach the stored word.
    constexpr uint32_t usedBits = 0x3FFFFFu;

    if (index >= 0 && index < maxSteps)
        steps[static_cast<std::size_t> (index)].store (word & usedBits, std::memory_order_relaxed);
}

uint32_t StepSequencer::loadWord (int index) const noexcept
{
    // Unchecked; callers pass an index already in 0..maxSteps-1.
    return steps[static_cast<std::size_t> (index)].load (std::memory_order_relaxed);
}

//==============================================================================
void StepSequencer::processSegment (Voice& voice, int startSample, int numSamples, const SequencerTiming& timing,
                                    EngineParams& params, float* left, float* right) noexcept
{
    // An empty segment renders nothing and does not advance the free-running clock.
    if (numSamples < 1)
        return;

    const auto current = settings.load();
    // Tempos outside the open range 1..1000 use 120; 120 bpm at 48000 Hz gives 2 / 48000, about
    // 4.17e-5 beats per sample.
    const auto bpm = (timing.bpm > minTempo && timing.bpm < maxTempo) ? timing.bpm : defaultTempo;
    const auto beatsPerSample = bpm / 60.0 / sampleRate;
    const auto position = segmentPosition (startSample, numSamples, timing, beatsPerSample);

    EventList events;
    int numEvents = 0;
    const auto playing = current.on && running.load (std::memory_order_relaxed);

    if (playing)
    {
        runSteps (current, numSamples, position, beatsPerSample, events, numEvents);
    }
    else
    {
        // Stopping releases a sounding note at the segment start and forces a resync, so the next
        // key press starts from the step under the position.
        if (currentNote >= 0)
            events[static_cast<std::size_t> (numEvents++)] = { 0, false, currentNote, 0.0f };

        currentNote = -1;
        needsResync = true;
        releasePending = false;
    }

    // Outside playback the filter gets no step offset, though currentCutoff keeps the last step's
    // value.
    const auto seqCutoff = playing ? currentCutoff.load (std::memory_order_relaxed) : 0.0f;
    renderEvents (voice, startSample, numSamples, events, numEvents, seqCutoff, params, left, right);
}

double StepSequencer::segmentPosition (int startSample, int numSamples, const SequencerTiming& timing,
                                       double beatsPerSample) noexcept
{
    if (timing.hasPosition)
    {
        // Uses the host's own beats per sample, not the clamped tempo, to find this segment's
        // start within the block.
        const auto hostPosition = timing.ppqPosition + startSample * timing.hostBeatsPerSample;

        // A garbage host position (NaN, infinite, absurdly far) falls back to the free-running clock.
        if (std::abs (hostPosition) < maxHostPosition)
            return hostPosition;
    }

    // The counter runs whether or not a key is held, so a key press joins the running pattern.
    const auto position = freeRunningBeats;
    // The counter advances only on segments that fall back to it; segments using the host position
    // leave it where it is.
    freeRunningBeats += numSamples * beatsPerSample;
    return position;
}

void StepSequencer::runSteps (const SequencerSettings& current, int numSamples, double position,
                              double beatsPerSample, EventList& events, int& numEvents) noexcept
{
    const auto stepsPerBeat = static_cast<double> (stepsPerBeatTable[static_cast<std::size_t> (current.rate)]);
    // Index of the step at the start beat: at 4 steps per beat, position 2.3 gives floor(9.2) = 9;
    // stepEpsilon lifts a product a hair under a whole number onto that step.
    const auto stepUnderPosition = static_cast<int64_t> (std::floor (stepsPerBeat * position + stepEpsilon));

    // A key press, a host jump or a stop lands here; the step under the position then plays at once.
    if (needsResync || nextStep < stepUnderPosition || nextStep > stepUnderPosition + 1)
    {
        // Normally nextStep is stepUnderPosition or one past it; anything else means the position
        // moved, and steps skipped by the jump are not played.
        nextStep = stepUnderPosition;
        needsResync = false;
    }

    const int64_t length = std::max (current.length, minPatternLength);
    const auto swingDelay = static_cast<double> (current.swing) * maxSwingDelay;

    const auto emit = [&events, &numEvents] (int offset, bool isNoteOn, int note, float velocity)
    {
        events[static_cast<std::size_t> (numEvents++)] = { offset, isNoteOn, note, velocity };
    };

    const auto offsetOf = [numSamples, position] (double beat, double samples)
    {
        if (beat <= position)
            return 0;
        return std::clamp (static_cast<int> (std::floor (samples)), 0, numSamples - 1);
    };

    // Each pass handles either one pending release or one step; the loop ends at the first step
    // beyond the segment or when the event list is full.
    while (numEvents < maxEventsPerSegment)
    {
        const auto step = nextStep;
        // Odd steps are swung: at 4 steps per beat and swing 0.5, step 5 falls at (5 + 1/6) / 4,
        // about 1.2917 beats, instead of 1.25.
        const auto stepBeat = (static_cast<double> (step) + ((step & 1) != 0 ? swingDelay : 0.0)) / stepsPerBeat;
        // Samples from segment start to the step; at 120 bpm, 48000 Hz and position 0, step 1
        // lands at 0.25 beats, 6000 samples in.
        const auto stepSamples = (stepBeat - position) / beatsPerSample + sampleEpsilon;
        const auto stepInSegment = stepSamples < static_cast<double> (numSamples);

        if (releasePending)
        {
            const auto releaseSamples = (pendingNoteOff - position) / beatsPerSample + sampleEpsilon;

            // The release fires if it falls inside the segment and no step of this segment comes
            // before it; an earlier step is handled first and may replace the note.
            if (releaseSamples < static_cast<double> (numSamples) && !(stepInSegment && stepBeat < pendingNoteOff))
            {
                if (currentNote >= 0)
                    emit (offsetOf (pendingNoteOff, releaseSamples), false, currentNote, 0.0f);

                currentNote = -1;
                releasePending = false;
                // Re-examines the same step, now with no release pending.
                continue;
            }
        }

        if (!stepInSegment)
            break;

        const auto offset = offsetOf (stepBeat, stepSamples);
        const auto index = static_cast<int> (wrapIndex (step, length));
        const auto word = loadWord (index);
        // The word is read at play time, so a pattern edit takes effect from the next time that
        // step is reached.
        currentStepIndex.store (index, std::memory_order_relaxed);
        currentCutoff.store (stepCutoff (word), std::memory_order_relaxed);

        // Gate 2 (tie) takes neither branch below, so the sounding note and any pending release
        // carry on unchanged; gate 3 falls into the note branch.
        const auto gate = stepGate (word);

        if (gate == gateRest)
        {
            if (currentNote >= 0)
                emit (offset, false, currentNote, 0.0f);

            currentNote = -1;
        }
        else if (gate != gateTie)
        {
            // Two events when a sounding note must be released too; when they don't fit, the step
            // is skipped and the old note keeps sounding.
            const auto slotsNeeded = currentNote >= 0 ? 2 : 1;

            // A note that does not fit is skipped whole, so no note is left without its release.
            if (maxEventsPerSegment - numEvents >= slotsNeeded)
            {
                const auto note = stepNote (word, current, heldNote);
                const auto velocity = stepVelocity (word);

                if (currentNote < 0)
                {
                    emit (offset, true, note, velocity);
                }
                else if (stepSlide (word))
                {
                    // The new note arrives while the old one is still held, so the voice glides.
                    emit (offset, true, note, velocity);
                    emit (offset, false, currentNote, 0.0f);
                }
                else
                {
                    // Without slide the old note ends before the new one starts at the same
                    // offset, so the voice retriggers.
                    emit (offset, false, currentNote, 0.0f);
                    emit (offset, true, note, velocity);
                }

                currentNote = note;

                // Looks one step ahead, wrapping at the pattern length, so step 15 of a 16-step
                // pattern looks at step 0.
                const auto nextWord = loadWord (static_cast<int> (wrapIndex (step + 1, length)));
                // A following tie or slide keeps the note held into that step; otherwise it ends
                // after gateFraction of a step, so a note at beat 2.0 at 4 steps per beat ends at
                // 2.0 + 7/48, about 2.146.
                releasePending = !(stepGate (nextWord) == gateTie || stepSlide (nextWord));
                pendingNoteOff = stepBeat + gateFraction / stepsPerBeat;
            }
        }

        // Advanced for rests, ties and skipped notes too, so each step is visited once.
        nextStep = step + 1;
    }
}

void StepSequencer::renderEvents (Voice& voice, int startSample, int numSamples, const EventList& events,
                                  int numEvents, float seqCutoff, EngineParams& params, float* left,
                                  float* right) noexcept
{
    int done = 0;

    const auto renderUpTo = [&] (int end)
    {
        // An event at or before what is already rendered adds no slice; the event is simply
        // applied at the current point.
        if (end <= done)
            return;

        // The cutoff is written into params before every slice, so each setParameters call carries
        // it.
        params.seqCutoff = seqCutoff;
        voice.setParameters (params);
        voice.render (left + startSample + done, right + startSample + done, end - done);
        done = end;
    };

    for (int i = 0; i < numEvents; ++i)
    {
        const auto& event = events[static_cast<std::size_t> (i)];
        // Audio up to the event renders with the voice's previous state; the event then changes it
        // for the samples that follow.
        renderUpTo (std::clamp (event.sampleOffset, 0, numSamples));

        if (event.isNoteOn)
            voice.noteOn (event.note, event.velocity);
        else
            voice.noteOff (event.note);
    }

    // Renders the rest of the segment after the last event, or the whole segment when there were
    // none.
    renderUpTo (numSamples);
}
} // namespace vexolot::dsp
