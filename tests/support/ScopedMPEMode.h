// Switches the product's MPE offer and the user's MPE mode for a test's duration; this
// product keeps MPE off, so its MPE parts are tested with it forced on.
#pragma once

#include "core/PSPrefs.h"

struct ScopedMPEMode
{
    ScopedMPEMode (bool offered, bool mode)
        : prefs (*PSPrefs::GetInstance()), wasOffered (prefs.Options.OfferMPE), wasMode (prefs.bMPEMode)
    {
        prefs.Options.OfferMPE = offered;
        prefs.bMPEMode = mode;
    }
    ~ScopedMPEMode()
    {
        prefs.Options.OfferMPE = wasOffered;
        prefs.bMPEMode = wasMode;
    }
    PSPrefs& prefs;
    bool wasOffered, wasMode;
};
