// A MIDI byte stream fed to processBlock, with the sequencer off or on: the output stays finite and
// within +-1 and the parameters stay in range.
//
// Input layout: byte 0 chooses the set-up (bit 0: SEQ_ON, bit 1: a host play head that is playing,
// bits 2-3: block size). Then a sequence of events, each one byte of sample delay (added to the
// running position; 255 ends the current block) followed by a status byte and its data bytes.

#include "FuzzSupport.h"

namespace
{
/** A host transport that is playing at a steady tempo. */
class PlayingHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        return info;
    }

    void advance (int numSamples, double sampleRate)
    {
        samples += numSamples;
        ppq += numSamples * bpm / 60.0 / sampleRate;
    }

    double bpm = 120.0;
    double ppq = 0.0;
    juce::int64 samples = 0;
};

/** Bytes a message with this status byte takes in a stream, status included; 0 for bytes that do
    not start a message. System exclusive is bounded by the caller. */
int messageLength (juce::uint8 status)
{
    if (status < 0x80)
        return 0;
    if (status == 0xf0)
        return -1;
    return juce::MidiMessage::getMessageLengthFromFirstByte (status);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vexolot::fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return -1;

    static VexolotAudioProcessor processor;
    auto& apvts = processor.getValueTreeState();

    const auto setup = data[0];
    const bool seqOn = (setup & 1) != 0;
    static const int blockSizes[] = { 64, 128, 480, 1024 };
    const int blockSize = blockSizes[(setup >> 2) & 3];
    constexpr double sampleRate = 48000.0;

    // Every run starts from the default sound, with the sequencer as chosen.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    if (auto* seq = apvts.getParameter ("SEQ_ON"))
        seq->setValueNotifyingHost (seqOn ? 1.0f : 0.0f);

    PlayingHead head;
    processor.setPlayHead ((setup & 2) != 0 ? &head : nullptr);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    size_t at = 1;
    int blocks = 0;
    while (at < size && blocks < 200)
    {
        juce::MidiBuffer midi;
        int position = 0;
        while (at < size)
        {
            const int delay = data[at++];
            if (delay == 255)
                break;
            position += delay;
            if (position >= blockSize || at >= size)
                break;

            const auto status = data[at];
            int length = messageLength (status);
            if (length == 0)
            {
                ++at; // a stray data byte: skipped, as a MIDI parser would
                continue;
            }
            if (length < 0)
            {
                // System exclusive: up to the next 0xF7 or the end of the input, at most 256 bytes.
                length = 1;
                while (at + static_cast<size_t> (length) < size && length < 256 && data[at + length] != 0xf7)
                    ++length;
                if (at + static_cast<size_t> (length) < size)
                    ++length;
            }
            if (at + static_cast<size_t> (length) > size)
                break;

            // Data bytes in a MIDI stream have the top bit clear.
            juce::uint8 message[256];
            message[0] = status;
            for (int i = 1; i < length; ++i)
                message[i] = (status == 0xf0 && i == length - 1 && data[at + i] == 0xf7) ? 0xf7 : (data[at + i] & 0x7f);
            midi.addEvent (message, length, position);
            at += static_cast<size_t> (length);
        }

        processor.processBlock (buffer, midi);
        vexolot::fuzz::checkAudio (buffer);
        head.advance (blockSize, sampleRate);
        ++blocks;
    }

    // Let notes ring out a little: release tails and the sequencer run on.
    for (int i = 0; i < 16; ++i)
    {
        juce::MidiBuffer none;
        processor.processBlock (buffer, none);
        vexolot::fuzz::checkAudio (buffer);
    }

    vexolot::fuzz::checkParameters (apvts);
    processor.setPlayHead (nullptr);
    return 0;
}
