#include "MidiPart.h"

#include <algorithm>
#include <array>

namespace vexolot::render
{
namespace
{
    // On the same timestamp a note-off goes first, as JUCE orders each track: a note that ends
    // where the next begins is released before the next one starts, also across tracks.
    bool playsBefore (const juce::MidiMessage& a, const juce::MidiMessage& b)
    {
        if (a.getTimeStamp() != b.getTimeStamp())
            return a.getTimeStamp() < b.getTimeStamp();

        return a.isNoteOff() && b.isNoteOn();
    }

    // The synth ignores channels, so a key is held while any channel holds it.
    void releaseHangingNotes (MidiPart& part)
    {
        std::array<int, 128> held{};

        for (const auto& message : part.events)
        {
            // A damaged file can hold a "note" byte above 127: no key to release.
            const auto key = size_t (message.getNoteNumber());
            if (key >= held.size())
                continue;
            if (message.isNoteOn())
                ++held[key];
            else if (message.isNoteOff())
                held[key] = std::max (0, held[key] - 1);
        }

        for (int key = 0; key < 128; ++key)
            for (int i = 0; i < held[size_t (key)]; ++i)
                part.events.push_back (juce::MidiMessage::noteOff (1, key).withTimeStamp (part.lengthSeconds));
    }
} // namespace

juce::Result MidiPart::load (const juce::File& file, MidiPart& result)
{
    const auto name = "'" + file.getFullPathName() + "'";

    if (!file.exists())
        return juce::Result::fail ("cannot find the MIDI file " + name);

    if (file.isDirectory())
        return juce::Result::fail ("cannot read " + name + ": it is a folder, not a MIDI file");

    juce::FileInputStream stream (file);
    if (!stream.openedOk())
        return juce::Result::fail ("cannot read " + name + ": " + stream.getStatus().getErrorMessage());

    juce::MidiFile midiFile;
    int format = 0;
    if (!midiFile.readFrom (stream, true, &format) || midiFile.getTimeFormat() == 0)
        return juce::Result::fail (name + " is not a Standard MIDI File");

    if (format != 0 && format != 1)
        return juce::Result::fail (name + " is a format " + juce::String (format) + " MIDI file; only formats 0 and 1 can be rendered");

    MidiPart part;
    part.tempoMap = TempoMap (midiFile);
    midiFile.convertTimestampTicksToSeconds();
    part.lengthSeconds = std::max (0.0, midiFile.getLastTimestamp());

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        for (const auto* holder : *midiFile.getTrack (t))
            if (!holder->message.isMetaEvent())
            {
                part.events.push_back (holder->message);
                if (holder->message.isNoteOn())
                    ++part.numNotes;
            }

    std::stable_sort (part.events.begin(), part.events.end(), playsBefore);
    releaseHangingNotes (part);

    result = std::move (part);
    return juce::Result::ok();
}
} // namespace vexolot::render
