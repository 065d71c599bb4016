/*
 * Turns the field's text into whole cents and stores them in the shared atomic.
 */
#include "PanelTuningLabel.h"

#include <algorithm>
#include <cstdlib>

PanelTuningLabel::PanelTuningLabel (const PanelPlace& where, std::atomic<int>& sharedCents) noexcept
    : place (where), cents (sharedCents)
{
    NamePanelControl (*this, place);
}

void PanelTuningLabel::TextEdited (const char* text)
{
    if (text == nullptr)
        return;
    char* end = nullptr;
    const long typed = std::strtol (text, &end, 10);
    // Nothing was parsed, as with "abc". Trailing text is ignored: "12 ct" gives 12, and "250" is
    // clamped to 100.
    if (end == text)
        return;
    cents = (int) std::clamp (typed, (long) -LimitCents, (long) LimitCents);
}

