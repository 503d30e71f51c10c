// Saving and restoring the whole plug-in as one blob.
#include "PatternStorage.h"
#include "PluginProcessor.h"
#include "SettingsFile.h"
#include "UntrustedXml.h"

#include <cmath>

namespace
{
const juce::Identifier morphNodeType { "MORPH_SNAPSHOTS" };
const juce::Identifier presetIndexProperty { "presetIndex" };
const juce::Identifier presetNameProperty { "presetName" };
const juce::Identifier seedProperty { "seqSeed" };
const juce::Identifier uiScaleProperty { "uiScale" };

// Our state is three levels deep; a blob nested far deeper is not ours and could exhaust the
// stack of the recursive XML reader, so it is refused before parsing.
constexpr int maxXmlDepth = 32;

std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto declared = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (declared <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto length = static_cast<size_t> (std::min (declared, sizeInBytes - 8));
    return vexolot::xml::parseUntrusted (text, length, maxXmlDepth);
}

// A "value" that is not a number would poison the parameter it belongs to: drop it, so the
// parameter takes its default, as for a missing value.
void dropNonFiniteValues (juce::XmlElement& root)
{
    for (auto* param : root.getChildWithTagNameIterator ("PARAM"))
        if (param->hasAttribute ("value") && ! std::isfinite (param->getDoubleAttribute ("value")))
            param->removeAttribute ("value");
}

// A parameter the blob does not mention keeps its current value (the framework would otherwise
// reset it to its default).
void keepUnmentionedParameters (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* param : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
        {
            const auto id = ranged->getParameterID();
            if (tree.getChildWithProperty ("id", id).isValid())
                continue;
            juce::ValueTree child ("PARAM");
            child.setProperty ("id", id, nullptr);
            child.setProperty ("value", ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            tree.appendChild (child, nullptr);
        }
}
} // namespace

void VexolotAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    storePattern();

    auto copy = apvts.copyState();
    copy.setProperty (presetIndexProperty, presetManager.getCurrentIndex(), nullptr);
    copy.setProperty (presetNameProperty, presetManager.getCurrentPresetName(), nullptr);
    morphState.saveTo (copy);

    if (const auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void VexolotAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType().toString()))
        return;

    dropNonFiniteValues (*xml);
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    const auto morphNode = tree.getChildWithName (morphNodeType);
    if (morphNode.isValid())
        tree.removeChild (morphNode, nullptr);
    keepUnmentionedParameters (tree, apvts);

    apvts.replaceState (tree);
    morphState.loadFrom (morphNode);

    uiScale = vexolot::settings::loadUiScale();
    apvts.state.setProperty (uiScaleProperty, double (uiScale.load()), nullptr);

    if (vexolot::pattern::readInt (apvts.state, seedProperty, 0) < 1)
        setSeqSeed (1);

    presetManager.restoreCurrent (vexolot::pattern::readInt (apvts.state, presetIndexProperty, 0),
                                  apvts.state.getProperty (presetNameProperty).toString());

    loadPattern();
    bumpPatternVersion();

    if (auto* hooks = dynamic_cast<vexolot::EditorStateHooks*> (getActiveEditor()))
    {
        hooks->applyUiScale (uiScale);
        hooks->syncGridView();
    }
}
