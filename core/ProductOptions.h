// Feature switches of the shared code, fixed per product at start-up.
#pragma once

struct ProductOptions
{
    bool OfferCables = false;
    bool OfferMPE = false;
    bool ShowMidiPanicItem = true;
    bool OfferOpenGL = false;
    bool ShowKeyboardItem = true;
    bool ShowPresetItems = true;
    bool ShowUndoItems = true;
    bool ShowZoomItem = true;
    bool ShowTempoItem = true;
    bool ShowMidiLearnItem = true;
    bool OfferOversampling = true;
};
