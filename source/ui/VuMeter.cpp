/*
 * Draws a two-channel level meter from levels pushed in by setLevels. Each call clamps the four
 * levels to 0..1, lets the held peaks decay or rise, and repaints. paint splits the width into two
 * equal bars, and paintBar fills each one upward from the bottom: a gradient for RMS, a 2 px line
 * for the block peak and a thinner line for the held peak.
 */
#include "VuMeter.h"

#include "OrvaneTheme.h"

namespace vexolot::ui
{
namespace
{
    constexpr juce::uint32 backgroundColour = 0xff05080b;
    constexpr juce::uint32 frameColour = 0xff2d353f;
    constexpr juce::uint32 slotColour = 0xff1b2229;
    constexpr juce::uint32 red = 0xffff4d4d;
    constexpr float barTop = 4.0f;

    float unitRange (float level)
    {
        return juce::jlimit (0.0f, 1.0f, level);
    }
} // namespace

void VuMeter::setLevels (float newPeakLeft, float newPeakRight, float newRmsLeft, float newRmsRight)
{
    peakLeft = unitRange (newPeakLeft);
    peakRight = unitRange (newPeakRight);
    rmsLeft = unitRange (newRmsLeft);
    rmsRight = unitRange (newRmsRight);
    // A held peak falls by heldDecay per call unless the new peak is higher. Held 0.8 with a new
    // peak of 0.5 becomes 0.76.
    heldLeft = juce::jmax (heldLeft * heldDecay, peakLeft);
    heldRight = juce::jmax (heldRight * heldDecay, peakRight);
    repaint();
}

void VuMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colour (frameColour));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 3.0f, 1.0f);

    // There are four pixels on each side and two between the bars. A 30 px wide meter gives two 10
    // px bars at x 4 and x 16.
    const auto barWidth = juce::jmax (0.0f, (w - 10.0f) / 2.0f);
    paintBar (g, 4.0f, barWidth, peakLeft, rmsLeft, heldLeft);
    paintBar (g, barWidth + 6.0f, barWidth, peakRight, rmsRight, heldRight);
}

void VuMeter::paintBar (juce::Graphics& g, float x, float barWidth, float peak, float rms, float held) const
{
    // The bar keeps four pixels of margin at top and bottom. Levels are measured upward from
    // bottom, so a level of 0.5 fills the lower half of the slot.
    const auto barHeight = juce::jmax (0.0f, (float) getHeight() - 8.0f);
    const auto bottom = barTop + barHeight;

    g.setColour (juce::Colour (slotColour));
    g.fillRoundedRectangle (x, barTop, barWidth, barHeight, 2.0f);

    // The gradient spans the whole slot, so a colour marks a height, not a level.
    if (const auto r = barHeight * rms; r > 0.5f)
    {
        juce::ColourGradient gradient (juce::Colour (OrvaneTheme::accentBlue), 0.0f, bottom, juce::Colour (red), 0.0f, barTop, false);
        gradient.addColour (0.7, juce::Colour (OrvaneTheme::lime));
        gradient.addColour (0.85, juce::Colour (OrvaneTheme::amber));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (x, bottom - r, barWidth, r, 2.0f);
    }

    // Heights under half a pixel are not drawn, so a silent channel shows only the empty slot.
    if (const auto p = barHeight * peak; p > 0.5f)
    {
        // The peak line turns red above redThreshold (a peak of 0.95 is red); otherwise it uses
        // the theme lime.
        g.setColour (juce::Colour (peak > redThreshold ? red : OrvaneTheme::lime));
        g.fillRect (x, bottom - p, barWidth, 2.0f);
    }

    if (const auto p = barHeight * held; p > 0.5f)
    {
        g.setColour (held > redThreshold ? juce::Colour (red) : juce::Colours::white);
        g.fillRect (x, bottom - p, barWidth, 1.5f);
    }
}
} // namespace vexolot::ui
