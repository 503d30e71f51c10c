#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The MORPH crossfader: a horizontal slider with a recessed track, a scale, a coloured fill and
    a hardware-style thumb. */
class OrvaneSlider : public juce::Slider
{
public:
    /** colour tints the fill and the thumb's centre line. */
    explicit OrvaneSlider (juce::Colour colour);

    /** Draws the horizontal crossfader. */
    void paint (juce::Graphics& g) override;

    /** The fill and thumb-line colour. */
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSlider)
};
