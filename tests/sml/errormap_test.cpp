/*
 * Pins the conversion of the switch's error numbers to library results against one table. One test
 * walks the rows, and another walks 1 to 545 and expects each number outside the rows to become
 * 4096 plus itself, so a change to a row shifts what both expect. The remaining tests cover
 * numbers beyond that range and a few results by name.
 */
#include <gtest/gtest.h>

#include <climits>

#include "sml/zel_smlcnv.h"

namespace {

struct Mapping {
    int first;
    int last;
    int result;  // for the first number; a run that follows the numbers rises with them
    bool follows = false;
};

// The switch's numbers and their results, row by row.
constexpr Mapping kMappings[] = {
    {0, 0, 0},       {96, 96, 0},           {1, 1, 99},      {2, 4, 96},
    {5, 5, 9},       {13, 13, 9},           {77, 77, 9},     {6, 6, 8},
    {8, 12, 97},     {21, 21, 100},         {24, 24, 103},   {51, 51, 85},
    {118, 118, 85},  {52, 52, 161},         {53, 53, 164},   {54, 56, 160},
    {60, 64, 160},   {57, 57, 162},         {58, 59, 165},   {65, 65, 166},
    {69, 69, 163},   {84, 84, 128},         {85, 85, 129},   {90, 90, 13},
    {98, 98, 194},   {100, 100, 167},       {113, 113, 192}, {125, 125, 193},
    {130, 130, 133}, {144, 144, 133},       {131, 136, 134}, {139, 140, 195},
    {143, 143, 4},   {146, 146, 132},       {149, 149, 135}, {216, 216, 135},
    {166, 166, 225}, {171, 171, 225},       {181, 181, 225}, {167, 167, 226},
    {172, 172, 227}, {178, 178, 228},       {182, 182, 230}, {184, 187, 170},
    {193, 193, 229}, {195, 205, 208, true}, {213, 213, 12},
};

TEST(ErrorMap, EveryRowOfTheTable) {
    for (const Mapping& m : kMappings) {
        for (int n = m.first; n <= m.last; ++n) {
            // In the rising row 195 to 205, number 200 must give 208 + 200 - 195 = 213.
            EXPECT_EQ(zel_smlCnvToZELError(n), m.follows ? m.result + n - m.first : m.result) << n;
        }
    }
}

TEST(ErrorMap, EveryOtherNumberIsTheSwitchsOwnCode) {
    for (int n = 1; n <= 545; ++n) {
        bool listed = false;
        for (const Mapping& m : kMappings) listed = listed || (n >= m.first && n <= m.last);
        if (!listed) {
            EXPECT_EQ(zel_smlCnvToZELError(n), 4096 + n) << n;
        }
    }
    EXPECT_EQ(zel_smlCnvToZELError(7), 4103);
    EXPECT_EQ(zel_smlCnvToZELError(545), 4641);
}

TEST(ErrorMap, OutsideTheSwitchsNumbers) {
    // 545 is the last number passed on with the 4096 offset; from 546 on, and below zero, the
    // result is a fixed 102.
    for (int n : {546, 1000, INT_MAX, -1, INT_MIN}) EXPECT_EQ(zel_smlCnvToZELError(n), 102) << n;
}

TEST(ErrorMap, EdgeCases) {
    // 0x60 is 96 and 0x15 is 21 in the table above.
    EXPECT_EQ(zel_smlCnvToZELError(0x60), ZEL_SUCCESS);
    EXPECT_EQ(zel_smlCnvToZELError(0x15), ZEL_ERR_ADMIN_LOCKED);
    EXPECT_EQ(zel_smlCnvToZELError(195), ZEL_ERR_HOTRESET_BS_ERROR);
    EXPECT_EQ(zel_smlCnvToZELError(205), ZEL_ERR_HOTRESET_APP_ERROR);
}

}  // namespace
