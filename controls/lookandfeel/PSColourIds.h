// Colour ids of the program's own, in JUCE's colour-id space: the frame of an in-editor
// dialog. The program's look-and-feel sets them; the dialog reads them through findColour.
#pragma once

namespace PSColourIds
{
    enum : int
    {
        dialogBackgroundColourId = 0x5000000,
        titleBarColourId = 0x5000001,
        titleTextColourId = 0x5000002
    };
}
