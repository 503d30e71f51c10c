#pragma once

#include "HelpTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip under the header that explains the control under the mouse pointer, or shows the
    product line. Clicks pass through it to the editor behind. */
class InfoBar : public juce::Component
{
public:
    /** provider supplies the help texts and the product line. */
    explicit InfoBar (vexolot::ui::HelpProvider provider);

    /** Shows the help for a control's key; an empty key, or one without text, shows the product line. */
    void setHelpKey (const juce::String& key);
    /** The font of the text. */
    void setFont (const juce::Font& newFont);
    /** The text shown now. */
    juce::String getDisplayText();

    /** Draws the marker dot and the text. */
    void paint (juce::Graphics& g) override;

private:
    juce::String textForCurrentKey() const;

    std::function<juce::String (const juce::String&)> helpFor;
    std::function<juce::String()> idleText;
    juce::String currentKey;
    juce::String displayText;
    juce::Font font{ 11.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBar)
};
