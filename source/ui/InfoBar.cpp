/*
 * Draws the help strip: a marker dot and up to four lines of text from the help and idle callbacks
 * taken over from the provider. setHelpKey resolves and caches the text only when the key changes,
 * and paint reads it through getDisplayText, which fills the cache lazily while it is empty.
 */
#include "InfoBar.h"

namespace
{
constexpr juce::uint32 markerColour = 0xffc5f536;
constexpr juce::uint32 textColour = 0xff8a8888;
constexpr int maximumLines = 4;
} // namespace

InfoBar::InfoBar (vexolot::ui::HelpProvider provider)
    : helpFor (std::move (provider.helpFor))
    , idleText (std::move (provider.idleText))
{
    setOpaque (false);
    // A right-click on the strip must reach the editor behind it (the scale menu).
    setInterceptsMouseClicks (false, false);
}

void InfoBar::setHelpKey (const juce::String& key)
{
    if (key == currentKey)
        return;

    currentKey = key;
    displayText = textForCurrentKey();
    repaint();
}

void InfoBar::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

juce::String InfoBar::getDisplayText()
{
    // An empty cache also covers the state before any key was set, so the first paint shows the
    // idle text.
    if (displayText.isEmpty())
        displayText = textForCurrentKey();

    return displayText;
}

juce::String InfoBar::textForCurrentKey() const
{
    if (currentKey.isNotEmpty() && helpFor != nullptr)
        if (auto text = helpFor (currentKey); text.isNotEmpty())
            return text;

    return idleText != nullptr ? idleText() : juce::String();
}

void InfoBar::paint (juce::Graphics& g)
{
    const auto text = getDisplayText();
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (juce::Colour (markerColour));
    g.fillEllipse (11.0f, (float) h / 2.0f - 3.0f, 6.0f, 6.0f);

    g.setColour (juce::Colour (textColour));
    g.setFont (font);
    // The text box starts 32 px in, clear of the dot, and jmax keeps its size from going negative
    // on a tiny strip.
    g.drawFittedText (text, 32, 4, juce::jmax (w - 46, 0), juce::jmax (h - 8, 0), juce::Justification::centredLeft, maximumLines);
}
