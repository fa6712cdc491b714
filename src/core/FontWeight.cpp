/*
 * Converts font weights between two scales by scanning one table of paired values for the closest
 * entry, so input beyond either end gets the first or last step.
 */
#include "FontWeight.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

constexpr std::array<std::pair<int, QFont::Weight>, 9> kSteps{{
    {0, QFont::Thin},
    {12, QFont::ExtraLight},
    {25, QFont::Light},
    {50, QFont::Normal},
    {57, QFont::Medium},
    {63, QFont::DemiBold},
    {75, QFont::Bold},
    {81, QFont::ExtraBold},
    {87, QFont::Black},
}};

} // namespace

QFont::Weight legacyToWeight(int pLegacy) {
    auto best = kSteps.front();
    // The strict comparison keeps the lower step on a tie: 60 lies 3 from both 57 and 63 and gives
    // Medium.
    for (const auto& step : kSteps)
        if (std::abs(step.first - pLegacy) < std::abs(best.first - pLegacy)) best = step;
    return best.second;
}

int weightToLegacy(int pWeight) {
    auto best = kSteps.front();
    for (const auto& step : kSteps)
        if (std::abs(int(step.second) - pWeight) < std::abs(int(best.second) - pWeight)) best = step;
    return best.first;
}
