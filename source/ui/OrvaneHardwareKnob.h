#pragma once

#include "OrvaneKnob.h"

/** The editor's knob: a dark hardware-style body with a coloured value arc, a pointer and the
    value printed in its centre. */
class OrvaneHardwareKnob : public OrvaneKnob
{
public:
    /** Colours and proportions of the drawing. */
    struct HardwareKnobStyle
    {
        juce::Colour trackColour{ 0xff26303b };
        juce::Colour trackDisabledColour{ 0xff1f262f };
        juce::Colour bodyHighlight{ 0xff2a323c };
        juce::Colour bodyShade{ 0xff141a21 };
        juce::Colour rimColour{ 0xff3a4450 };
        juce::Colour bodyDisabledColour{ 0xff12171d };
        juce::Colour rimDisabledColour{ 0xff262e38 };
        juce::Colour pointerColour{ 0xffe8e8e8 };
        juce::Colour valueTextColour{ 0xffe8e8e8 };
        float arcThickness = 6.0f; // stroke of both arcs; the morph marker radius is 0.75 of it
        float arcInset = 8.0f;     // arc radius = half the smaller side minus this
        float bodyRatio = 0.78f;   // body radius = arc radius times this
        float textRatio = 0.42f;   // value text height = arc radius times this (at least 12)
    };

    /** See OrvaneKnob. */
    OrvaneHardwareKnob (int colourKind, int valueStyle);

    /** Draws the knob; nothing when its arc radius would be below 8 px (under 32 px square). */
    void paint (juce::Graphics& g) override;

    /** The drawing's colours and proportions. */
    HardwareKnobStyle style;

    /** The smallest arc radius that is still drawn. */
    static constexpr float minimumArcRadius = 8.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneHardwareKnob)
};
