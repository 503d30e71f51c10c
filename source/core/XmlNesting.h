#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vexolot::xml
{
/** True when no element of the document lies deeper than `limit` levels. JUCE's XML reader recurses
    once per level, so a document nested deeply enough overflows the stack; this check reads the
    text the way the reader does (quoted attribute values, comments, CDATA and processing
    instructions hold no markup), so nothing can hide a level from it. */
bool nestingWithin (const juce::String& text, int limit);

/** Parses a document from text, or nothing when it is nested deeper than `limit` or malformed. */
std::unique_ptr<juce::XmlElement> parseWithinNesting (const juce::String& text, int limit);
} // namespace vexolot::xml
