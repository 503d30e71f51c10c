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
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void OrvaneSelectButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    const auto enabled = isEnabled();
    const auto lit = enabled && selected;

    auto top = juce::Colour (pushButton::idleTop);
    auto bottom = juce::Colour (pushButton::idleBottom);

    if (lit && accentColour.has_value())
    {
        top = top.interpolatedWith (*accentColour, pushButton::litMixTop);
        bottom = bottom.interpolatedWith (*accentColour, pushButton::litMixBottom);
    }
    else if (lit)
    {
        top = juce::Colour (pushButton::selectLitTop);
        bottom = juce::Colour (pushButton::selectLitBottom);
    }

    if (enabled && shouldDrawButtonAsDown)
    {
        top = top.darker (0.15f);
        bottom = bottom.darker (0.15f);
    }
    else if (enabled && shouldDrawButtonAsHighlighted)
    {
        top = top.brighter (0.08f);
        bottom = bottom.brighter (0.08f);
    }

    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (lit ? accentColour.value_or (juce::Colour (pushButton::selectDefaultAccent)).withAlpha (0.9f) : juce::Colour (pushButton::idleOutline));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    g.setColour (juce::Colour (lit ? pushButton::textLit : (enabled ? pushButton::text : pushButton::textDisabled)));
    g.setFont (monoBoldFont (12.0f));
    g.drawText (label, r, juce::Justification::centred, false);
}
