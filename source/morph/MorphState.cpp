/*
 * Keeps two stored value sets (ends A and B) for the float parameters other than MORPH and those
 * whose IDs start with SEQ_, and writes a linear blend of the two into those parameters whenever
 * MORPH moves. attach must run first. It builds the parallel lists values, paramIDs, touched and
 * both snapshots, builds the index map slotOfParam, and registers as listener on each tracked
 * parameter. Listener callbacks only store pendingMorph, the MORPH gesture flag and per-slot
 * touched flags, then schedule handleAsyncUpdate. That update folds edits made at a resting end
 * into that end and writes the blend through the host. saveTo and loadFrom carry both ends and the
 * position in a MORPH_SNAPSHOTS child of the saved state.
 */
#include "MorphState.h"

#include <cmath>

namespace vexolot
{
namespace
{
    constexpr auto nodeType = "MORPH_SNAPSHOTS";
    constexpr auto morphId = "MORPH";

    // Only AudioParameterFloat instances take part, and MORPH is excluded so the blend never
    // writes the control that drives it.
    bool isMorphable (juce::AudioProcessorParameter* p)
    {
        auto* floatParam = dynamic_cast<juce::AudioParameterFloat*> (p);
        return floatParam != nullptr && floatParam->getParameterID() != morphId
               && ! floatParam->getParameterID().startsWith ("SEQ_");
    }
} // namespace

MorphState::~MorphState()
{
    // Drops a queued blend before removing the listeners, so neither a pending update nor a
    // parameter callback reaches the object once it is gone.
    cancelPendingUpdate();
    stopListening();
}

void MorphState::stopListening()
{
    for (auto* p : listened)
        p->removeListener (this);
    listened.clear();
}

// Maps a 0..1 value into MORPH's own range, clamping first and snapping to a legal step. Without a
// MORPH parameter the input comes back unclamped; handleAsyncUpdate clamps the stored position to
// 0..1 anyway.
float MorphState::morphFromNormalised (float normalised) const
{
    if (morphParam == nullptr)
        return normalised;
    const auto& range = morphParam->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

void MorphState::attach (juce::AudioProcessorValueTreeState& state)
{
    // Removing the old listeners first means calling attach twice does not register this object
    // twice on the same parameter.
    stopListening();
    apvts = &state;
    values.clear();
    paramIDs.clear();

    const auto& params = state.processor.getParameters();
    // Indexed by parameter index; -1 marks a parameter that has no slot, so gesture callbacks for
    // it are ignored.
    slotOfParam.assign (size_t (params.size()), -1);

    morphParam = state.getParameter (morphId);
    morphParamIndex = morphParam != nullptr ? morphParam->getParameterIndex() : -1;
    if (morphParam != nullptr)
    {
        morphParam->addListener (this);
        listened.push_back (morphParam);
        pendingMorph = morphFromNormalised (morphParam->getValue());
    }

    for (auto* p : params)
    {
        if (! isMorphable (p))
            continue;
        // A parameter with no raw value pointer is skipped, so it gets no slot, no listener and no
        // entry in either snapshot.
        const auto id = static_cast<juce::AudioParameterFloat*> (p)->getParameterID();
        auto* raw = state.getRawParameterValue (id);
        if (raw == nullptr)
            continue;

        // The slot is the parameter's position in values, paramIDs and both snapshot vectors,
        // which stay the same length.
        slotOfParam[size_t (p->getParameterIndex())] = static_cast<int> (values.size());
        values.push_back (raw);
        paramIDs.add (id);
        p->addListener (this);
        listened.push_back (p);
    }

    // Built as a fresh vector because atomics cannot be copied or moved element by element; every
    // flag starts false.
    touched = std::vector<std::atomic<bool>> (values.size());
    // Both ends are filled with the live values but left uncaptured, so no blend runs until A and
    // B have each been captured.
    snapshotA = { {}, false };
    snapshotB = { {}, false };
    for (auto* v : values)
    {
        snapshotA.values.push_back (v->load());
        snapshotB.values.push_back (v->load());
    }
    morphPosition = pendingMorph;
    // -1 matches neither end, so the first drag after attach folds no edits into a snapshot.
    lastApplied = -1.0f;
}

void MorphState::parameterValueChanged (int parameterIndex, float newValue)
{
    // Only MORPH changes schedule work. The blend's own setValueNotifyingHost calls land here for
    // the sound parameters and return at once, so they do not schedule another blend.
    if (parameterIndex != morphParamIndex || morphParamIndex < 0)
        return;
    pendingMorph = morphFromNormalised (newValue);
    triggerAsyncUpdate();
}

void MorphState::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (parameterIndex == morphParamIndex && morphParamIndex >= 0)
    {
        // Remembered so the blend can tell a user drag of MORPH from a change sent by automation
        // or a load.
        morphGestureActive = gestureIsStarting;
        return;
    }
    // Both bounds are checked because a parameter index beyond what attach saw, or a slot past
    // touched, would otherwise index out of range.
    if (parameterIndex >= 0 && parameterIndex < int (slotOfParam.size()))
        if (const int slot = slotOfParam[size_t (parameterIndex)]; slot >= 0 && slot < int (touched.size()))
            touched[size_t (slot)] = true;
}

void MorphState::clearTouched() noexcept
{
    for (auto& t : touched)
        t = false;
}

void MorphState::captureSnapshot (End end)
{
    auto& snapshot = snapshotOf (end);
    for (size_t i = 0; i < values.size(); ++i)
        snapshot.values[i] = values[i]->load();
    snapshot.captured = true;
    // A full capture already holds every live value, so earlier touch marks no longer mean
    // anything.
    clearTouched();
}

void MorphState::captureTouched (End end)
{
    auto& snapshot = snapshotOf (end);
    // Only the slots grabbed since the last clear are overwritten; the end's other values are
    // kept.
    for (size_t i = 0; i < values.size(); ++i)
        if (touched[i])
            snapshot.values[i] = values[i]->load();
    snapshot.captured = true;
    clearTouched();
}

void MorphState::clearSnapshot (End end)
{
    snapshotOf (end).captured = false;
    // Forgetting where the last blend rested keeps edits made since then from being folded into an
    // end on the next drag.
    lastApplied = -1.0f;
}

int MorphState::slotOf (const juce::String& parameterId) const { return paramIDs.indexOf (parameterId); }

bool MorphState::takesPart (const juce::String& parameterId) const { return slotOf (parameterId) >= 0; }

float MorphState::snapshotValue (End end, const juce::String& parameterId) const
{
    const int slot = slotOf (parameterId);
    // Unknown IDs give 0 rather than an error.
    return slot >= 0 ? snapshotOf (end).values[size_t (slot)] : 0.0f;
}

void MorphState::handleAsyncUpdate()
{
    // The position is updated before any early return, so morph() follows the control even while
    // no blend can run.
    morphPosition = juce::jlimit (0.0f, 1.0f, pendingMorph.load());

    // applying is set across the write loop below, so a nested call made while it runs returns
    // here.
    if (apvts == nullptr || values.empty() || applying)
        return;

    if (! snapshotA.captured || ! snapshotB.captured)
    {
        lastApplied = -1.0f;
        return;
    }

    // Edits made while the morph rested at one end belong to that end.
    if (morphGestureActive)
    {
        // Exact compares work because lastApplied holds the clamped position, and a move pinned at
        // either end stores exactly 0 or 1. For example, with the last blend at 0, turning a knob
        // marks its slot; the next MORPH drag copies that knob's live value into A before
        // blending, so the edit is kept.
        if (lastApplied == 0.0f)
            captureTouched (End::a);
        else if (lastApplied == 1.0f)
            captureTouched (End::b);
    }

    applying = true;
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto* param = apvts->getParameter (paramIDs[int (i)]);
        if (param == nullptr)
            continue;
        const float a = snapshotA.values[i];
        const float b = snapshotB.values[i];
        const auto& range = param->getNormalisableRange();
        // Blends in real parameter units, then snaps. Example: a = 200, b = 1000 at position 0.25
        // gives 200 + 800 × 0.25 = 400.
        const float v = range.snapToLegalValue (a + (b - a) * morphPosition);
        param->setValueNotifyingHost (range.convertTo0to1 (v));
    }
    applying = false;
    // The blend has just overwritten every slot, so touch marks from before it are dropped.
    clearTouched();
    lastApplied = morphPosition;
}

void MorphState::saveTo (juce::ValueTree& stateCopy) const
{
    juce::ValueTree node (nodeType);
    node.setProperty ("hasA", snapshotA.captured, nullptr);
    node.setProperty ("hasB", snapshotB.captured, nullptr);
    node.setProperty ("morph", double (morphPosition), nullptr);
    for (int i = 0; i < paramIDs.size(); ++i)
    {
        // One property per parameter and end, keyed by ID so a later load matches values by name,
        // not by position.
        node.setProperty ("a_" + paramIDs[i], double (snapshotA.values[size_t (i)]), nullptr);
        node.setProperty ("b_" + paramIDs[i], double (snapshotB.values[size_t (i)]), nullptr);
    }
    stateCopy.appendChild (node, nullptr);
}

void MorphState::loadFrom (const juce::ValueTree& node)
{
    // With nothing attached there are no slots to fill.
    if (values.empty())
        return;

    // A missing or non-finite property falls back, so a partial or damaged node still loads.
    const auto readValue = [] (const juce::ValueTree& tree, const juce::String& key, float fallback)
    {
        if (! tree.hasProperty (key))
            return fallback;
        const auto v = static_cast<float> (static_cast<double> (tree.getProperty (key)));
        return std::isfinite (v) ? v : fallback;
    };

    if (node.isValid())
    {
        for (int i = 0; i < paramIDs.size(); ++i)
        {
            const float live = values[size_t (i)]->load();
            // A stored value outside the parameter's range is not one a capture could make, and
            // two huge ones blend to infinity or NaN: keep every end within the range.
            const auto* param = apvts != nullptr ? apvts->getParameter (paramIDs[i]) : nullptr;
            const auto legal = [param] (float v) { return param != nullptr ? param->getNormalisableRange().snapToLegalValue (v) : v; };
            // Keys absent from the node take the parameter's current live value.
            snapshotA.values[size_t (i)] = legal (readValue (node, "a_" + paramIDs[i], live));
            snapshotB.values[size_t (i)] = legal (readValue (node, "b_" + paramIDs[i], live));
        }
        snapshotA.captured = static_cast<bool> (node.getProperty ("hasA", false));
        snapshotB.captured = static_cast<bool> (node.getProperty ("hasB", false));
        morphPosition = juce::jlimit (0.0f, 1.0f, readValue (node, "morph", 0.0f));

        if (morphParam != nullptr)
        {
            const auto& range = morphParam->getNormalisableRange();
            // Setting MORPH here calls parameterValueChanged, which queues a blend; the cancel
            // that follows drops it.
            morphParam->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (morphPosition)));
        }
        // The loaded values are the sound the user saved: no blend over them.
        cancelPendingUpdate();
    }
    else
    {
        // With no stored node, both ends match the current sound and stay uncaptured, so MORPH
        // changes blend nothing until new captures.
        for (size_t i = 0; i < values.size(); ++i)
            snapshotA.values[i] = snapshotB.values[i] = values[i]->load();
        snapshotA.captured = snapshotB.captured = false;
        morphPosition = morphParam != nullptr ? juce::jlimit (0.0f, 1.0f, morphFromNormalised (morphParam->getValue()))
                                              : 0.0f;
    }

    // -1 and cleared touches mean nothing done before the load is folded into the restored ends.
    lastApplied = -1.0f;
    clearTouched();
}
} // namespace vexolot
