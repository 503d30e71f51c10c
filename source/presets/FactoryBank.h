#pragma once

#include "PresetEntry.h"

#include <vector>

namespace vexolot
{
/** The factory presets compiled into the program, parsed once on first use and shared afterwards. */
const std::vector<PresetEntry>& factoryBank();

/** Turns a bank text (a JSON array of {"name", "params"} objects) into presets; never empty, since
    a text that yields no preset gives a single "01 DEFAULT" holding every parameter's default. */
std::vector<PresetEntry> parseFactoryBank (const juce::String& json);
} // namespace vexolot
