/*
 * Places three images and runs two of them as animations. The orbit starts in Create and is left
 * running, while Tick starts and stops the level strip by comparing the count of held notes with
 * what it last told the host.
 */
#include "PanelPictures.h"

namespace
{
    // Panel pixels: x, y, width, height.
    constexpr int logoPlace[4] { 284, 6, 136, 38 };
    constexpr int levelPlace[4] { 728, 440, 72, 80 };
    constexpr int orbitPlace[4] { 804, 440, 72, 80 };
    // One cell of the level strip, in pixels of its low-quality picture.
    constexpr int levelCellWidth = 72, levelCellHeight = 80;

    int placeImage (PSHost& host, int handle, const int (&place)[4])
    {
        host.SetPosition (handle, place[0], place[1]);
        host.SetSize (handle, place[2], place[3]);
        return handle;
    }
}

void PanelPictures::Create()
{
    logo = placeImage (host, host.CreateImage (nullptr, false), logoPlace);
    host.SetImage (logo, "logo");

    levels = placeImage (host, host.CreateImage (nullptr, true), levelPlace);
    host.SetImageWithFullQuality (levels, "level strip", "level strip hi-res");
    host.SetImageFilmstrip (levels, true, levelCellWidth, levelCellHeight);

    orbit = placeImage (host, host.CreateImage (nullptr, true), orbitPlace);
    host.SetImage (orbit, "orbit");
    host.PlayImageAnimation (orbit, 0, true, OrbitIntervalMs, 0);
}

void PanelPictures::Tick()
{
    const bool sounding = heldNotes > 0;
    // The host hears only of changes. Before Create the flag is left untouched, so notes already
    // held then still start the strip at a later tick.
    if (sounding == levelsRunning || levels == 0)
        return;
    levelsRunning = sounding;
    // Passing the current frame as the start lets the strip go on from where it stopped.
    if (sounding)
        host.PlayImageAnimation (levels, 2, true, LevelIntervalMs, host.GetImageFrame (levels));
    else
        host.StopImageAnimation (levels);
}
