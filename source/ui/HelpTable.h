#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <unordered_map>

namespace vexolot::ui
{
/** The language of the help texts. */
enum class HelpLanguage
{
    japanese,
    english
};

/** Japanese for "ja" or a tag starting "ja-" or "ja_" (after trimming and lower-casing), else English. */
HelpLanguage helpLanguageFor (const juce::String& displayLanguage);

/** The help language for the operating system's display language, decided once per process. */
HelpLanguage displayHelpLanguage();

/** What the info bar shows: the help text for a control's key, and the text shown when no
    control is hovered. */
struct HelpProvider
{
    /** Help text for a key; empty for a key without one. */
    std::function<juce::String (const juce::String&)> helpFor;
    /** The product line. */
    std::function<juce::String()> idleText;
};

/** The help texts by control key, in one language, from a JSON object of {"ja": ..., "en": ...}
    entries. A text missing in the chosen language falls back to the other one. */
class HelpTable
{
public:
    /** Builds the table; a document that is not a JSON object gives an empty table. */
    HelpTable (const juce::String& json, HelpLanguage language);

    /** The table compiled into the program, in the display language. */
    static HelpTable fromEmbeddedJson();

    /** The text for a key, or an empty string. */
    juce::String helpFor (const juce::String& key) const;
    /** The product line shown when no control is hovered. */
    static juce::String idleText();
    /** Number of keys. */
    size_t size() const noexcept { return texts.size(); }

    /** A provider that keeps its own copy of the table. */
    HelpProvider makeProvider() const;

private:
    std::unordered_map<juce::String, juce::String> texts;
};
} // namespace vexolot::ui
