/*
 * Paints the hardware-style knob in layers: the full track arc, then either a flat disabled body
 * or, when enabled, the value arc, the optional morph marker, a shaded body with rim, a pointer
 * line and the value text. All geometry derives from one arc radius r taken from the smaller side,
 * with body, pointer and text scaled from it by the style's ratios. Angles come from the slider's
 * rotary parameters, so they follow the sweep that OrvaneKnob sets.
 */
#include "OrvaneHardwareKnob.h"

#include "OrvaneTheme.h"

OrvaneHardwareKnob::OrvaneHardwareKnob (int kind, int valueStyleToUse)
    : OrvaneKnob (kind, valueStyleToUse)
{
}

void OrvaneHardwareKnob::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto centre = bounds.getCentre();
    const auto cx = centre.x;
    const auto cy = centre.y;
    // Example: an 80 px knob gives r = 40 - 8 = 32, a body radius of 32 * 0.78 = 24.96 and a text
    // height of max(13.44, 12) = 13.44.
    const auto r = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f - style.arcInset;

    if (r < minimumArcRadius)
        return;

    const auto rotary = getRotaryParameters();
    const auto start = rotary.startAngleRadians;
    const auto end = rotary.endAngleRadians;
    const juce::PathStrokeType arcStroke (style.arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto enabled = isEnabled();

    juce::Path track;
    track.addCentredArc (cx, cy, r, r, 0.0f, start, end, true);
    g.setColour (enabled ? style.trackColour : style.trackDisabledColour);
    g.strokePath (track, arcStroke);

    const auto kr = r * style.bodyRatio;
    const auto body = juce::Rectangle<float> (2.0f * kr, 2.0f * kr).withCentre (centre);

    if (!enabled)
    {
        g.setColour (style.bodyDisabledColour);
        g.fillEllipse (body);
        g.setColour (style.rimDisabledColour);
        g.drawEllipse (body, 1.0f);
        return;
    }

    const auto angleOf = [this, start, end] (double value)
    {
        // Clamping keeps a value or marker outside the range from landing past either end of the
        // sweep.
        const auto clamped = juce::jlimit (getMinimum(), getMaximum(), value);
        return start + (float) valueToProportionOfLength (clamped) * (end - start);
    };

    const auto a = angleOf (getValue());
    // A bipolar range grows its arc both ways from zero.
    const auto o = getMinimum() < 0.0 ? angleOf (0.0) : start;
    const auto arcColourNow = getArcColour();

    // A near-zero span, e.g. a bipolar knob resting at 0, draws no value arc at all.
    if (std::abs (a - o) > 0.0001f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, r, r, 0.0f, juce::jmin (a, o), juce::jmax (a, o), true);
        g.setColour (arcColourNow);
        g.strokePath (valueArc, arcStroke);
    }

    if (morphMarkerVisible)
    {
        const auto a2 = angleOf (morphMarkerValue);
        // Angles run clockwise from twelve o'clock, hence sin for x and minus cos for y.
        const juce::Point<float> marker (cx + std::sin (a2) * r, cy - std::cos (a2) * r);
        const auto dotRadius = 0.75f * style.arcThickness;

        g.setColour (juce::Colour (OrvaneTheme::panelDeep));
        // The slightly larger dark disc under the dot separates it from an arc of the same colour.
        g.fillEllipse (juce::Rectangle<float> (2.0f * (dotRadius + 1.5f), 2.0f * (dotRadius + 1.5f)).withCentre (marker));
        g.setColour (morphMarkerColour.getAlpha() != 0 ? morphMarkerColour : arcColourNow);
        g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (marker));
    }

    g.setGradientFill (juce::ColourGradient (style.bodyHighlight, cx - 0.2f * kr, cy - 0.3f * kr, style.bodyShade, cx + 0.8f * kr, cy + 0.8f * kr, true));
    g.fillEllipse (body);
    g.setColour (style.rimColour);
    g.drawEllipse (body, 1.0f);

    g.setColour (style.pointerColour);
    g.drawLine (cx + std::sin (a) * 0.55f * r, cy - std::cos (a) * 0.55f * r, cx + std::sin (a) * 0.72f * r, cy - std::cos (a) * 0.72f * r, 2.4f);

    const auto th = juce::jmax (r * style.textRatio, 12.0f);
    g.setColour (style.valueTextColour);
    g.setFont (OrvaneTheme::monoFont (th));
    g.drawText (getValueText (getValue()), juce::Rectangle<float> (1.3f * kr, 1.3f * th).withCentre (centre), juce::Justification::centred, false);
}
