/*
 * Compares roundedTanh with long double tanh, rounded once to float, across a strided sweep of bit
 * patterns. It then checks infinities, a huge input, negative zero and NaN.
 */
#include "dsp/RoundedTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using vexolot::dsp::roundedTanh;

TEST (RoundedTanh, IsTheCorrectlyRoundedTanhAcrossTheFloatRange)
{
    // Every 9973rd bit pattern of both signs up to |x| = 12, against long double rounded once.
    for (std::uint32_t bits = 0; bits < 0x41400000u; bits += 9973)
        for (auto sign : { 0u, 0x80000000u })
        {
            const auto pattern = bits | sign;
            float x;
            // memcpy reinterprets the bit pattern as a float without breaking aliasing rules.
            std::memcpy (&x, &pattern, sizeof (x));
            ASSERT_EQ (roundedTanh (x), (float) std::tanh ((long double) x)) << std::hexfloat << x;
        }
}

TEST (RoundedTanh, EdgesSaturateAndPassNaN)
{
    const auto inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (roundedTanh (inf), 1.0f);
    EXPECT_EQ (roundedTanh (-inf), -1.0f);
    // A finite but huge input must saturate to exactly 1, like infinity.
    EXPECT_EQ (roundedTanh (1.0e30f), 1.0f);
    EXPECT_TRUE (std::signbit (roundedTanh (-0.0f)));
    EXPECT_TRUE (std::isnan (roundedTanh (std::numeric_limits<float>::quiet_NaN())));
}
