#pragma once

#include "TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vexolot::test
{
/** Paints a component and its children into a transparent image of its size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** Paints with a drawing function into a transparent image. */
inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** True when every channel of a lies within tolerance of b's. */
inline bool isNear (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** Number of pixels in area (the whole image when empty) that satisfy a predicate. */
inline int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& predicate, juce::Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = image.getBounds();

    area = area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                ++count;

    return count;
}

/** Number of pixels close to a colour. */
inline int countColour (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {}, int tolerance = 6)
{
    return countPixels (
        image, [colour, tolerance] (juce::Colour c)
        { return isNear (c, colour, tolerance); },
        area);
}

/** Number of pixels that are not fully transparent. */
inline int countPainted (const juce::Image& image, juce::Rectangle<int> area = {})
{
    return countPixels (
        image, [] (juce::Colour c)
        { return c.getAlpha() != 0; },
        area);
}

/** True when two images have the same size and pixels. */
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** A processor that owns hand-made parameters. */
using ParameterHost = SilentProcessor;
} // namespace vexolot::test
