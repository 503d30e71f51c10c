/*
 * Paints a push button lit from its own selected flag rather than its toggle state, so a row of
 * these can show one choice while clicks are handled elsewhere. The body comes from the shared
 * theme fill with the select colours; when lit, the outline takes the accent (or the default
 * accent) at 90% alpha, and the label is centred. setAccentColour and setSelected both repaint so
 * the change shows at once.
 */
#include "OrvaneSelectButton.h"

#include "OrvaneTheme.h"

using namespace OrvaneTheme;

OrvaneSelectButton::OrvaneSelectButton (const juce::String& name, const juce::String& labelText)
    : juce::Button (name)
    , label (labelText)
{
}

void OrvaneSelectButton::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    repaint();
}

void OrvaneSelectButton::setSelected (bool shouldBeSelected)
{
    // Setting the same value again causes no repaint.
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void OrvaneSelectButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    const auto enabled = isEnabled();
    // A disabled button never shows lit, even while selected.
    const auto lit = enabled && selected;

    pushButton::fillBody (g, r, enabled, lit, accentColour, pushButton::selectLitTop, pushButton::selectLitBottom,
                          shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    g.setColour (lit ? accentColour.value_or (juce::Colour (pushButton::selectDefaultAccent)).withAlpha (0.9f) : juce::Colour (pushButton::idleOutline));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    // Text: lit, else enabled, else disabled colour.
    g.setColour (juce::Colour (lit ? pushButton::textLit : (enabled ? pushButton::text : pushButton::textDisabled)));
    g.setFont (monoBoldFont (12.0f));
    g.drawText (label, r, juce::Justification::centred, false);
}
