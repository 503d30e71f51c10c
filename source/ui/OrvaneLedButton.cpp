/*
 * Paints a push button that lights from its toggle state: a body filled by the shared theme
 * helper, a thin dark outline, a round LED near the left edge and a left-aligned bold label.
 * setLedColour stores an optional colour that both tints the lit body and colours the LED; while
 * it is unset, the theme's default lit gradient and LED colour are used. Nothing here changes the
 * toggle state, so the owner decides when the button lights.
 */
#include "OrvaneLedButton.h"

#include "OrvaneTheme.h"

using namespace OrvaneTheme;

OrvaneLedButton::OrvaneLedButton (const juce::String& name, const juce::String& labelText)
    : juce::Button (name)
    , label (labelText)
{
}

void OrvaneLedButton::setLedColour (juce::Colour colour)
{
    ledColour = colour;
    repaint();
}

void OrvaneLedButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The half-pixel inset, with width and height one less, keeps the 1 px outline on pixel
    // centres; jmax stops a zero-size button from giving a negative rectangle.
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    const auto enabled = isEnabled();
    // A disabled button never shows lit, whatever its toggle state.
    const auto lit = enabled && getToggleState();

    pushButton::fillBody (g, r, enabled, lit, ledColour, pushButton::ledLitTop, pushButton::ledLitBottom,
                          shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    g.setColour (juce::Colour (pushButton::idleOutline));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    // With the 0.5 px inset the LED centre is at x = 12.5, so the 18 px halo spans 3.5 to 21.5 and
    // the label, starting at 24.5, clears it.
    const juce::Point<float> ledCentre (r.getX() + 12.0f, r.getCentreY());
    auto textColour = juce::Colour (enabled ? pushButton::text : pushButton::textDisabled);

    if (lit)
    {
        const auto led = ledColour.value_or (juce::Colour (pushButton::ledDefault));
        g.setColour (led.withAlpha (0.25f));
        g.fillEllipse (juce::Rectangle<float> (18.0f, 18.0f).withCentre (ledCentre));
        g.setColour (led);
        g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (ledCentre));
        textColour = juce::Colour (pushButton::textLit);
    }
    else
    {
        g.setColour (juce::Colour (pushButton::ledOff));
        g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (ledCentre));
    }

    g.setColour (textColour);
    g.setFont (monoBoldFont (12.0f));
    g.drawText (label, juce::Rectangle<float> (r.getX() + 24.0f, r.getY(), juce::jmax (r.getWidth() - 24.0f, 0.0f), r.getHeight()),
                juce::Justification::centredLeft, false);
}
