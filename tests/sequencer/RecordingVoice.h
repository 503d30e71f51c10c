#pragma once

#include "dsp/Voice.h"

#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

namespace vexolot::test
{
/** A note event as the voice received it, timed in samples rendered so far. */
struct VoiceEvent
{
    int64_t time = 0;
    bool isNoteOn = false;
    int note = 0;
    float velocity = 0.0f;

    bool operator== (const VoiceEvent& other) const
    {
        return time == other.time && isNoteOn == other.isNoteOn && note == other.note
               && velocity == other.velocity;
    }
};

inline std::ostream& operator<< (std::ostream& os, const VoiceEvent& e)
{
    return os << "{" << e.time << (e.isNoteOn ? " on " : " off ") << e.note << " " << e.velocity << "}";
}

inline VoiceEvent on (int64_t time, int note, float velocity = 0.6f) { return { time, true, note, velocity }; }
inline VoiceEvent off (int64_t time, int note) { return { time, false, note, 0.0f }; }

/** One render call: where it wrote, how much, and the cutoff offset it was given. */
struct RenderedPiece
{
    const float* left = nullptr;
    const float* right = nullptr;
    int numSamples = 0;
    float seqCutoff = 0.0f;
};

/** Stands in for the synth engine: logs note events at the sample position they arrive. */
class RecordingVoice final : public dsp::Voice
{
public:
    void setParameters (const dsp::EngineParams& params) noexcept override { seqCutoff = params.seqCutoff; }

    void noteOn (int note, float velocity) noexcept override
    {
        events.push_back ({ rendered, true, note, velocity });
        held.insert (note);
    }

    void noteOff (int note) noexcept override
    {
        events.push_back ({ rendered, false, note, 0.0f });
        held.erase (note);
    }

    void render (float* left, float* right, int numSamples) noexcept override
    {
        pieces.push_back ({ left, right, numSamples, seqCutoff });
        rendered += numSamples;
    }

    std::vector<VoiceEvent> events;
    std::vector<RenderedPiece> pieces;
    std::set<int> held;
    int64_t rendered = 0;
    float seqCutoff = 0.0f;
};
} // namespace vexolot::test
