/*
 * Paints the editor's static backdrop in painter's order: a base gradient with scan lines, the
 * header, recessed strips behind the info bar, step grid, meter and morph slider, then the section
 * wells, section titles, knob labels, captions and the model badge. After the base, everything
 * uses fixed pixel coordinates from the tables below or from the layout namespace; width and
 * height only size the gradient and scan lines. Each later layer draws over the earlier ones, so
 * the wells must be painted before their titles.
 */
#include "EditorBackground.h"

#include "EditorLayout.h"
#include "OrvaneTheme.h"

namespace vexolot::ui
{
namespace
{
    // A framed area: its well rectangle, the baseline point where its title starts, and the title
    // colour as an ARGB word for juce::Colour.
    struct Section
    {
        const char* title;
        juce::Rectangle<int> well;
        juce::Point<int> titleBaseline;
        juce::uint32 colour;
    };

    // Fixed pixel positions; each title baseline sits 14 pixels right of and 24 below its well's
    // top-left corner.
    const Section sections[] = {
        { "OSCILLATOR", { 12, 92, 330, 290 }, { 26, 116 }, OrvaneTheme::accentBlue },
        { "FILTER", { 350, 92, 268, 290 }, { 364, 116 }, OrvaneTheme::accentBlue },
        { "ACID", { 626, 92, 220, 290 }, { 640, 116 }, OrvaneTheme::amber },
        { "MASTER", { 854, 92, 234, 290 }, { 868, 116 }, OrvaneTheme::accentBlue },
        { "AMP ENVELOPE", { 12, 390, 440, 170 }, { 26, 414 }, OrvaneTheme::accentBlue },
        { "LFO", { 460, 390, 400, 170 }, { 474, 414 }, OrvaneTheme::accentBlue },
        { "DISTORTION", { 868, 390, 220, 170 }, { 882, 414 }, OrvaneTheme::lime },
        { "SEQUENCER", { 12, 568, 1076, 284 }, { 26, 592 }, OrvaneTheme::amber },
    };

    // A plain label, drawn in stone colour within a fixed box.
    struct Caption
    {
        const char* text;
        juce::Rectangle<int> box;
        juce::Justification justification;
    };

    const Caption captions[] = {
        { "MORPH", { 708, 50, 48, 28 }, juce::Justification::centredRight },
        { "A", { 24, 340, 12, 30 }, juce::Justification::centredLeft },
        { "B", { 183, 340, 12, 30 }, juce::Justification::centredLeft },
        { "KEY TRK", { 546, 126, 60, 16 }, juce::Justification::centred },
        { "VIEW", { 826, 604, 40, 26 }, juce::Justification::centredLeft },
        { "SCALE", { 590, 638, 46, 26 }, juce::Justification::centredLeft },
        { "KEY", { 808, 638, 32, 26 }, juce::Justification::centredLeft },
        { "RATE", { 590, 672, 40, 26 }, juce::Justification::centredLeft },
        { "OCT", { 922, 672, 28, 26 }, juce::Justification::centredLeft },
    };

    // Recessed strips behind the info bar, the step grid, the meter and the morph slider.
    void paintStrip (juce::Graphics& g, juce::Rectangle<int> r, float corner)
    {
        const auto area = r.toFloat();
        g.setColour (juce::Colour (0xff06090c));
        g.fillRoundedRectangle (area, corner);
        g.setColour (juce::Colour (0xff2d353f));
        // The outline is inset by half a pixel, so a 1-pixel stroke falls on whole pixels.
        g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // A dark line one pixel below the top edge, shortened by the corner radius at each end,
        // shades the inside.
        g.fillRect (area.getX() + corner, area.getY() + 1.0f, area.getWidth() - 2.0f * corner, 1.0f);
    }

    void paintWell (juce::Graphics& g, juce::Rectangle<int> r)
    {
        constexpr float corner = 6.0f;
        const auto area = r.toFloat();
        // Vertical gradient from the well's top to its bottom.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0f1419), area.getY(), juce::Colour (0xff171d24), area.getBottom()));
        g.fillRoundedRectangle (area, corner);
        g.setColour (juce::Colour (0xff05070a));
        g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        // A faint white line just below the well's bottom edge, shortened by the corner radius at
        // each end.
        g.fillRect (area.getX() + corner, area.getBottom() + 1.0f, area.getWidth() - 2.0f * corner, 1.0f);
    }
} // namespace

void paintEditorBackground (juce::Graphics& g, int width, int height, const juce::Drawable* logo)
{
    // Base gradient with faint scan lines on the even rows.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff232a33), 0.0f, juce::Colour (0xff151a20), static_cast<float> (height)));
    g.fillRect (0, 0, width, height);
    for (int y = 0; y < height; y += 2)
    {
        // Alpha follows (y*37)%7, which runs over 0..6, giving 0.012 to 0.036; row 2 gets 4 *
        // 0.004 + 0.012 = 0.028.
        g.setColour (juce::Colours::white.withAlpha (static_cast<float> ((y * 37) % 7) * 0.004f + 0.012f));
        g.fillRect (0, y, width, 1);
    }

    // Header.
    if (logo != nullptr)
        logo->drawWithin (g, { 12.0f, 2.0f, 40.0f, 40.0f }, juce::RectanglePlacement::centred, 1.0f);
    g.setFont (OrvaneTheme::monoFont (12.0f));
    g.setColour (juce::Colour (OrvaneTheme::accentBlue));
    g.drawText ("ORVANE AUDIO", 60, 4, 116, 14, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (OrvaneTheme::stone));
    // The version is joined to the leading v by string-literal concatenation at compile time.
    g.drawText ("v" JucePlugin_VersionString, 196, 4, 60, 14, juce::Justification::centredLeft, false);
    g.setFont (OrvaneTheme::bodyBoldFont (20.0f));
    g.setColour (juce::Colour (0xffe8e8e8));
    // Drawn from a baseline at y 38, unlike the box-placed header lines above.
    g.drawSingleLineText ("VEXOLOT", 60, 38);

    // Strip rectangles come from the layout namespace, so moving a control there moves its strip.
    paintStrip (g, layout::infoBarBounds, 4.0f);
    paintStrip (g, layout::stepGridBounds, 4.0f);
    paintStrip (g, layout::vuMeterBounds, 3.0f);
    paintStrip (g, layout::morphSliderBounds, 4.0f);

    for (const auto& section : sections)
        paintWell (g, section.well);

    // Kerning widens the titles' letter spacing; the font stays set for both passes below.
    g.setFont (OrvaneTheme::monoBoldFont (15.0f).withExtraKerningFactor (0.18f));
    for (const auto& section : sections)
    {
        // Each title is drawn twice: a 60% black copy one pixel lower as a shadow, then the
        // coloured text over it.
        const auto [x, y] = section.titleBaseline;
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawSingleLineText (section.title, x, y + 1);
        g.setColour (juce::Colour (section.colour));
        g.drawSingleLineText (section.title, x, y);
    }

    g.setFont (OrvaneTheme::monoBoldFont (13.0f));
    // Each label takes its knob's colour and the box that knob's labelBounds returns.
    for (const auto& knob : layout::knobs)
    {
        g.setColour (juce::Colour (knob.colour));
        g.drawText (knob.label, knob.labelBounds(), juce::Justification::centred, false);
    }

    g.setFont (OrvaneTheme::monoFont (12.0f));
    g.setColour (juce::Colour (OrvaneTheme::stone));
    for (const auto& caption : captions)
        g.drawText (caption.text, caption.box, caption.justification, false);

    // Model badge in the MASTER section.
    const auto badge = juce::Rectangle<int> (958, 252, 80, 36).toFloat();
    g.setColour (juce::Colour (0xff0b0f13));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (juce::Colour (0xff2a323c));
    g.drawRoundedRectangle (badge.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (juce::Colour (0xff5d6570));
    // The badge text reuses the 12-point mono font set for the captions.
    g.drawText ("VX-303", badge, juce::Justification::centred, false);
}
} // namespace vexolot::ui
