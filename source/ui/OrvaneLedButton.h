#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A wide push button with a round LED at its left and a label; lit while its toggle state is on. */
class OrvaneLedButton : public juce::Button
{
public:
    /** name is the component name, label the text shown. */
    OrvaneLedButton (const juce::String& name, const juce::String& label);

    /** Sets the LED and lit-body colour (lime and a greenish body until set). */
    void setLedColour (juce::Colour colour);

    /** The text shown beside the LED. */
    juce::String label;
    /** The LED colour; empty means the default lime. */
    std::optional<juce::Colour> ledColour;

protected:
    /** Draws body, LED and label. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneLedButton)
};
