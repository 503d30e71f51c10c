#pragma once

#include <juce_core/juce_core.h>

namespace vexolot::test
{
/** A file under tests/fixtures. */
inline juce::File fixtureFile (const juce::String& relativePath)
{
    return juce::File (VEXOLOT_TEST_FIXTURES).getChildFile (relativePath);
}

/** The bytes of a gzip-compressed fixture (large inputs are kept compressed in the repository). */
inline juce::MemoryBlock gunzipFixture (const juce::String& relativePath)
{
    juce::MemoryBlock result;
    juce::FileInputStream file (fixtureFile (relativePath));
    if (!file.openedOk())
        return result;
    juce::GZIPDecompressorInputStream gunzip (&file, false, juce::GZIPDecompressorInputStream::gzipFormat);
    {
        // The stream sets the block's final size when it goes.
        juce::MemoryOutputStream out (result, false);
        out.writeFromInputStream (gunzip, -1);
    }
    return result;
}
} // namespace vexolot::test
