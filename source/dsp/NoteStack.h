#pragma once

namespace vexolot::dsp
{
/** The held notes, oldest first; the newest one sounds (last-note priority). */
class NoteStack
{
public:
    /** A held note; an empty slot holds note -1 and velocity 0. */
    struct Entry
    {
        int note = -1;
        float velocity = 0.0f;
    };

    static constexpr int capacity = 16;

    /** Empties every slot and clears the legato flag. */
    void clear() noexcept
    {
        for (auto& e : entries)
            e = {};

        count = 0;
        legato = false;
    }

    /** Pushes a note to the top (moving it there if already held, dropping the oldest when full).
        Returns the legato flag: whether a note was already held. */
    bool push (int note, float velocity) noexcept
    {
        legato = count > 0;

        if (const auto index = find (note); index >= 0)
        {
            removeAt (index);
            entries[count] = { note, velocity };
            ++count;
            return legato;
        }

        if (count == capacity)
            removeAt (0);

        entries[count] = { note, velocity };
        ++count;
        return legato;
    }

    /** Removes the oldest entry of this note, if held. Returns whether it was held. */
    bool remove (int note) noexcept
    {
        if (const auto index = find (note); index >= 0)
        {
            removeAt (index);
            return true;
        }

        return false;
    }

    /** True when no note is held. */
    bool isEmpty() const noexcept { return count == 0; }
    /** The number of held notes. */
    int size() const noexcept { return count; }
    /** The newest held note; an empty entry when nothing is held. */
    Entry top() const noexcept { return count > 0 ? entries[count - 1] : Entry{}; }
    /** The entry in slot i (0 is the oldest). */
    Entry operator[] (int i) const noexcept { return entries[i]; }
    /** Whether the last push found a note already held. */
    bool isLegato() const noexcept { return legato; }

private:
    int find (int note) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (entries[i].note == note)
                return i;

        return -1;
    }

    void removeAt (int index) noexcept
    {
        for (int i = index; i < count - 1; ++i)
            entries[i] = entries[i + 1];

        --count;
        entries[count] = {};
    }

    Entry entries[capacity];
    int count = 0;
    bool legato = false;
};
} // namespace vexolot::dsp
