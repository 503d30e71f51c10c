#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's look-and-feel: theme colours and its own combo boxes, popup menus and toggle buttons. */
class OrvaneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Installs the theme colours. */
    OrvaneLookAndFeel();

    /** A rounded box with an LED at its left and the text beside it. */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Deep panel with a faint accent frame. */
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    /** Monospaced items with a round tick and a highlight pill. */
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    /** JetBrains Mono at 12 px. */
    juce::Font getPopupMenuFont() override;
    /** Items at least 24 px high; separators 50 x 9. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

    /** A rounded box with a chevron that points up while the list is open. */
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    /** JetBrains Mono at 12 px. */
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    /** Leaves room for the chevron at the right. */
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** The base drawing, skipped for an empty drawing area. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** The body font scaled to the button's height, between 10 and 12 px. */
    virtual juce::Font getToggleButtonFont (juce::Component& button);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneLookAndFeel)
};
