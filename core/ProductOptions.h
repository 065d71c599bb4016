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

    // What every instance starts with: this product's fixed values. Only tests change it,
    // to run with a part this product keeps off, such as cables, from the instance's start.
    static ProductOptions& ForNewInstances()
    {
        static ProductOptions options;
        return options;
    }
};
