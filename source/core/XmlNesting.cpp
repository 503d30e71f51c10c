#include "XmlNesting.h"

#include <cstring>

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

            if (! selfClosing && ++depth > limit)
                return false;
            i = closed ? j + 1 : length;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseWithinNesting (const juce::String& text, int limit)
{
    if (! nestingWithin (text, limit))
        return {};
    return juce::XmlDocument::parse (text);
}
} // namespace vexolot::xml
