#pragma once

#include "TempoMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace vexolot::render
{
/** The part to render: every track of a Standard MIDI File merged into one time-ordered list of
    channel messages, timed in seconds, with the file's tempo map. */
struct MidiPart
{
    /** Channel messages (no meta events), timestamps in seconds; notes still held at the end of the
        file are released there. */
    std::vector<juce::MidiMessage> events;

    /** The end of the file in seconds: its last event, end-of-track markers included. */
    double lengthSeconds = 0.0;

    /** Number of note-ons in the file. */
    int numNotes = 0;

    TempoMap tempoMap;

    /** Reads a format 0 or 1 file; a failure says what is wrong with it. */
    static juce::Result load (const juce::File& file, MidiPart& result);
};
} // namespace vexolot::render
