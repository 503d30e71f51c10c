#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexolot::ui
{
/** A narrow two-channel level meter: RMS as a gradient bar, the block peak as a 2 px line and a
    slowly falling held peak as a 1.5 px line. */
class VuMeter : public juce::Component
{
public:
    VuMeter() = default;

    /** Takes the latest levels (each clamped to 0 ... 1), lets the held peaks fall by 0.95 unless a
        new peak is higher, and repaints. Called by the editor's timer every 33 ms. */
    void setLevels (float peakLeft, float peakRight, float rmsLeft, float rmsRight);

    /** Draws both bars. */
    void paint (juce::Graphics& g) override;

    /** The held peaks after the last update. */
    float getHeldLeft() const noexcept { return heldLeft; }
    float getHeldRight() const noexcept { return heldRight; }

    /** Factor by which a held peak falls per update. */
    static constexpr float heldDecay = 0.95f;
    /** Peaks above this are drawn in red. */
    static constexpr float redThreshold = 0.9f;

private:
    void paintBar (juce::Graphics& g, float x, float barWidth, float peak, float rms, float held) const;

    float peakLeft = 0.0f, peakRight = 0.0f;
    float rmsLeft = 0.0f, rmsRight = 0.0f;
    float heldLeft = 0.0f, heldRight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeter)
};
} // namespace vexolot::ui
