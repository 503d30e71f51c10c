#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexolot::ui
{
/** Paints everything of the editor that never changes (gradient, header, section wells and titles,
    knob labels, captions, badge) into a canvas of this size; the editor caches the result. */
void paintEditorBackground (juce::Graphics& g, int width, int height, const juce::Drawable* logo);
} // namespace vexolot::ui
