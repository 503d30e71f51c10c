#include "UntrustedXml.h"

#include <cstring>
#include <limits>

namespace vexolot::xml
{
namespace
{
    /** The index just past the first `terminator` at or after `from`, or `length` when none. */
    size_t skipPast (const char* text, size_t length, size_t from, const char* terminator)
    {
        const size_t n = std::strlen (terminator);
        for (size_t i = from; i + n <= length; ++i)
            if (std::memcmp (text + i, terminator, n) == 0)
                return i + n;
        return length;
    }

    bool startsWith (const char* text, size_t length, size_t at, const char* prefix)
    {
        const size_t n = std::strlen (prefix);
        return at + n <= length && std::memcmp (text + at, prefix, n) == 0;
    }
} // namespace

std::optional<juce::String> decodeText (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes == nullptr || numBytes == 0)
        return juce::String();

    // UTF-16 is converted by JUCE itself, which always yields valid UTF-8.
    if (numBytes >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
        return juce::String::createStringFromData (data, static_cast<int> (juce::jmin (numBytes, size_t (std::numeric_limits<int>::max()))));

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        numBytes -= 3;
    }

    const auto* text = reinterpret_cast<const char*> (bytes);
    const size_t length = ::strnlen (text, numBytes);
    if (length > size_t (std::numeric_limits<int>::max()) || !juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length)))
        return std::nullopt;
    return juce::String::fromUTF8 (text, static_cast<int> (length));
}

bool nestingWithin (const juce::String& document, int limit)
{
    // Scanned in the string's own UTF-8 form: the bytes the reader sees after decoding.
    const char* text = document.toRawUTF8();
    const size_t length = document.getNumBytesAsUTF8();

    int depth = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, length, i, "<!--"))
            i = skipPast (text, length, i + 4, "-->");
        else if (startsWith (text, length, i, "<![CDATA["))
            i = skipPast (text, length, i + 9, "]]>");
        else if (startsWith (text, length, i, "<?"))
            i = skipPast (text, length, i + 2, "?>");
        else if (startsWith (text, length, i, "</"))
        {
            --depth;
            i = skipPast (text, length, i + 2, ">");
        }
        else
        {
            // An opening tag (or a declaration, counted as one: counting too deep only refuses).
            // It ends at the first '>' outside quotes; "/>" closes it at once.
            size_t j = i + 1;
            char quote = 0;
            bool closed = false;
            bool selfClosing = false;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    closed = true;
                    selfClosing = text[j - 1] == '/';
                    break;
                }
            }

            if (!selfClosing && ++depth > limit)
                return false;
            i = closed ? j + 1 : length;
        }
    }
    return true;
}

bool instructionsOnlyInProlog (const juce::String& document)
{
    const char* text = document.toRawUTF8();
    const size_t length = document.getNumBytesAsUTF8();
    size_t i = 0;
    while (i < length && juce::CharacterFunctions::isWhitespace (text[i]))
        ++i;
    if (startsWith (text, length, i, "<?"))
        i = skipPast (text, length, i + 2, "?>");
    for (; i + 1 < length; ++i)
        if (text[i] == '<' && text[i + 1] == '?')
            return false;
    return true;
}

std::unique_ptr<juce::XmlElement> parseWithinNesting (const juce::String& text, int limit)
{
    // JUCE's reader can loop for ever on a processing instruction inside the element tree (a
    // damaged or hostile file); ours are only ever written with the declaration at the top.
    if (!nestingWithin (text, limit) || !instructionsOnlyInProlog (text))
        return {};
    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> parseUntrusted (const void* data, size_t numBytes, int limit)
{
    const auto text = decodeText (data, numBytes);
    if (!text)
        return {};
    return parseWithinNesting (*text, limit);
}
} // namespace vexolot::xml
