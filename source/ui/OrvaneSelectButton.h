#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A push button with a centred label that is either selected (lit) or not; one of a row that
    stands for a choice, or an action button. */
class OrvaneSelectButton : public juce::Button
{
public:
    /** name is the component name, label the text shown. */
    OrvaneSelectButton (const juce::String& name, const juce::String& label);

    /** Sets the lit body and outline colour (a teal body and cyan outline until set). */
    void setAccentColour (juce::Colour colour);
    /** Lights or darkens the button; independent of the toggle state. */
    void setSelected (bool shouldBeSelected);
    /** Whether the button is lit. */
    bool isSelected() const noexcept { return selected; }

    /** The text shown. */
    juce::String label;
    /** The accent colour; empty means the default teal and cyan. */
    std::optional<juce::Colour> accentColour;

protected:
    /** Draws body, outline and label. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneSelectButton)
};
