#pragma once

#include <juce_core/juce_core.h>

namespace vexolot
{
/** The per-user settings file that remembers the editor scale for every instance. */
namespace settings
{
    /** userApplicationDataDirectory/"Orvane Audio"/"VEXOLOT"/"settings.xml", or an empty path. */
    juce::File getSettingsFile();

    /** True for 0.75, 0.85 or 1.0 (within 0.01). */
    bool isValidUiScale (double scale) noexcept;

    /** The scale from the file; 1.0 on any failure. */
    float loadUiScale();

    /** Rewrites the file with this scale; failures are ignored. */
    void saveUiScale (float scale);
} // namespace settings
} // namespace vexolot
