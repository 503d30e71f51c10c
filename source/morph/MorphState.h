#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace vexolot
{
/** Two snapshots (A and B) of the continuous sound parameters, blended by the MORPH parameter.
    Listener callbacks may come from any thread and only store a value or a flag; the blend,
    captures, save and load run on the message thread. */
class MorphState : public juce::AudioProcessorParameter::Listener, public juce::AsyncUpdater
{
public:
    enum class End
    {
        a,
        b
    };

    MorphState() = default;
    ~MorphState() override;

    /** Binds to the processor's parameters and starts listening; both snapshots start empty. */
    void attach (juce::AudioProcessorValueTreeState& state);

    /** Any thread: a MORPH change schedules a blend. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    /** Any thread: tracks MORPH drags and which sound parameters the user grabbed. */
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** Copies every taking-part parameter's live value into one end. */
    void captureSnapshot (End end);
    /** Discards one end (its values stay stored). */
    void clearSnapshot (End end);

    /** True when end A has been captured. */
    bool hasA() const noexcept { return snapshotA.captured; }
    /** True when end B has been captured. */
    bool hasB() const noexcept { return snapshotB.captured; }
    /** The last morph position, 0..1. */
    float morph() const noexcept { return morphPosition; }
    /** True when the parameter with this ID is blended by the morph. */
    bool takesPart (const juce::String& parameterId) const;
    /** The value an end holds for a taking-part parameter, 0 for any other ID. */
    float snapshotValue (End end, const juce::String& parameterId) const;

    /** Appends the "MORPH_SNAPSHOTS" node to a copy of the state being saved. */
    void saveTo (juce::ValueTree& stateCopy) const;
    /** Restores from a "MORPH_SNAPSHOTS" node, or resets from the live values when it is invalid. */
    void loadFrom (const juce::ValueTree& node);

    /** The blend, on the message thread. */
    void handleAsyncUpdate() override;

private:
    struct Snapshot
    {
        std::vector<float> values;
        bool captured = false;
    };

    Snapshot& snapshotOf (End end) noexcept { return end == End::a ? snapshotA : snapshotB; }
    const Snapshot& snapshotOf (End end) const noexcept { return end == End::a ? snapshotA : snapshotB; }
    int slotOf (const juce::String& parameterId) const;
    void captureTouched (End end);
    void clearTouched() noexcept;
    void stopListening();
    float morphFromNormalised (float normalised) const;

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    juce::RangedAudioParameter* morphParam = nullptr;
    int morphParamIndex = -1;

    // Written by whichever thread changes or grabs a parameter; read by the blend.
    std::atomic<float> pendingMorph { 0.0f };
    std::atomic<bool> morphGestureActive { false };
    std::vector<std::atomic<bool>> touched;

    // Message thread only below.
    std::vector<std::atomic<float>*> values;
    juce::StringArray paramIDs;
    std::vector<int> slotOfParam;
    std::vector<juce::AudioProcessorParameter*> listened;
    Snapshot snapshotA, snapshotB;
    float morphPosition = 0.0f;
    float lastApplied = -1.0f;
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphState)
};
} // namespace vexolot
