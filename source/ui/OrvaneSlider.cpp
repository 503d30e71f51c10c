/*
 * Draws a slider entirely in its own paint override, without the look-and-feel: a recessed track
 * across the width inset 4 px, five tick marks above and below it, a fill in the slider's colour
 * from the left edge to the thumb, and a dark thumb with a shadow and a coloured centre line. The
 * thumb and fill are placed along x using the slider's own value-to-position mapping, so the
 * drawing expects a horizontal slider; the constructor also hides the text box.
 */
#include "OrvaneSlider.h"

namespace
{
constexpr float trackInset = 4.0f;
constexpr float thumbWidth = 9.0f;
} // namespace

OrvaneSlider::OrvaneSlider (juce::Colour colourToUse)
    : colour (colourToUse)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

void OrvaneSlider::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Pixel position of the current value along the slider's axis, used as the thumb centre.
    const auto thumbX = getPositionOfValue (getValue());

    // Track thickness is 32% of the height, capped at 5 px: a 12 px slider gives 3.84 px; a 20 px
    // one would give 6.4, capped to 5.
    const auto t = juce::jmin (h * 0.32f, 5.0f);
    const auto y0 = h / 2.0f - t / 2.0f;
    const auto y1 = y0 + t;
    const auto trackWidth = juce::jmax (0.0f, w - 2.0f * trackInset);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0e0e14), y0, juce::Colour (0xff2a2a34), y1));
    g.fillRoundedRectangle (trackInset, y0, trackWidth, t, t / 2.0f);

    g.setColour (juce::Colour (0x664a6070));
    // i runs 0..4, giving five ticks at quarters of the track: a 208 px slider has track width 200
    // and ticks at x = 4, 54, 104, 154 and 204.
    for (int i = 0; i <= 4; ++i)
    {
        const auto x = trackInset + (float) i * trackWidth / 4.0f;
        g.drawLine (x, y0 - 6.5f, x, y0 - 3.0f, 0.8f);
        g.drawLine (x, y1 + 3.0f, x, y1 + 6.5f, 0.8f);
    }

    // The fill end is the thumb position clamped into the track.
    const auto f = thumbX < trackInset ? trackInset : juce::jmin (w - trackInset, thumbX);

    // The fill is skipped when it would be under half a pixel long, as at the minimum value.
    if (f - trackInset > 0.5f)
    {
        g.setGradientFill (juce::ColourGradient::horizontal (colour.withMultipliedBrightness (0.55f), trackInset, colour.brighter (0.25f), f));
        g.fillRoundedRectangle (trackInset, y0, f - trackInset, t, t / 2.0f);
    }

    const juce::Rectangle<float> thumb (thumbX - thumbWidth / 2.0f, 0.0f, thumbWidth, h);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The shadow is the thumb shape shifted 1.5 px right in translucent black, drawn first so the
    // thumb covers most of it.
    g.fillRoundedRectangle (thumb.translated (1.5f, 0.0f), 2.0f);

    g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (0xff3e3e46), thumb.getX(), juce::Colour (0xff14141a), thumb.getRight()));
    g.fillRoundedRectangle (thumb, 2.0f);

    g.setColour (colour.withAlpha (0.95f));
    g.drawLine (thumbX, 2.0f, thumbX, h - 2.0f, 1.4f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (thumb, 2.0f, 0.6f);
}
