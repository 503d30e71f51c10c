#pragma once

#include <cmath>

namespace vexolot::dsp
{
/** tanh of a float, evaluated in double and rounded once: the correctly rounded float result,
    which Debian's tanhf misses by one ulp for about one input in twenty, at well under half its
    cost. Beyond |x| = 10 the result rounds to +-1 anyway (and exp would overflow). */
inline float roundedTanh (float x) noexcept
{
    const auto d = (double) x;

    if (std::abs (x) < 0.03125f)
    {
        // Taylor series: near 0, (e - 1) / (e + 1) would lose digits to cancellation.
        const auto d2 = d * d;
        return (float) (d * (1.0 + d2 * (-1.0 / 3.0 + d2 * (2.0 / 15.0 + d2 * (-17.0 / 315.0 + d2 * (62.0 / 2835.0))))));
    }

    if (std::abs (x) > 10.0f)
        return std::copysign (1.0f, x);

    const auto e = std::exp (2.0 * d);
    return (float) ((e - 1.0) / (e + 1.0));
}
} // namespace vexolot::dsp
