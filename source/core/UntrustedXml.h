#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/** Reading XML that comes from outside the program (state blobs, preset and settings files).
    JUCE's XML reader trusts its input in two ways that a damaged or hostile file breaks: it walks
    the text as valid UTF-8 (an invalid sequence makes it read past the end of the text or loop
    forever), and it recurses once per nesting level (a deep enough document overflows the stack). */
namespace vexolot::xml
{
/** The bytes as text: UTF-16 with a byte-order mark is converted; anything else must be valid
    UTF-8 (an optional byte-order mark is skipped; the text ends at the first NUL byte). */
std::optional<juce::String> decodeText (const void* data, size_t numBytes);

/** True when no element of the document lies deeper than `limit` levels. The text is read the way
    the reader does (quoted attribute values, comments, CDATA and processing instructions hold no
    markup), so nothing can hide a level from the count. */
bool nestingWithin (const juce::String& text, int limit);

/** True when processing instructions appear only before the root element (JUCE's reader can loop
    for ever on one inside the tree). */
bool instructionsOnlyInProlog (const juce::String& text);

/** Parses decoded text, or nothing when it is nested deeper than `limit`, holds a processing
    instruction inside the tree, or is malformed. */
std::unique_ptr<juce::XmlElement> parseWithinNesting (const juce::String& text, int limit);

/** decodeText, then parseWithinNesting. */
std::unique_ptr<juce::XmlElement> parseUntrusted (const void* data, size_t numBytes, int limit);
} // namespace vexolot::xml
