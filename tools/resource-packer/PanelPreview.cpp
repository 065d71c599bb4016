/*
 * Draws a panel as an image from a packed resource file and the layout in its manifest. Render
 * indexes the file with PackedArt, paints the panel's backdrop and then takes the layout's
 * controls in turn: readControl checks the entry, the theme may swap its skin, and drawControl
 * picks the drawing routine by the category the skin is filed under. Those routines load the
 * skin's sections as SkinPicture objects, which choose between two qualities and fit the picture
 * into the control's area. Any problem is thrown by fail and ends up in Render as an error text
 * and a null image.
 */
#include "PanelPreview.h"

#include <array>
#include <map>

namespace
{
    // Thrown by fail and caught in Render, so it does not leave this file.
    struct PreviewError
    {
        juce::String message;
    };

    // Marked as not returning, which lets FindSkin end in a call to it without a return value.
    [[noreturn]] void fail (const juce::String& message)
    {
        throw PreviewError { message };
    }

    // The position in this list is the state number used throughout: it indexes the pictures of a
    // set, and the constants below as well as the tests for state 1 (hover) depend on this order.
    const juce::StringArray stateNames { "normal", "hover", "pushed", "disabled" };
    constexpr int normalState = 0;
    constexpr int disabledState = 3;

    // JUCE's default rotary arc, which the host's knobs keep.
    constexpr float arcStart = juce::MathConstants<float>::pi * 1.2f;
    // Angles run clockwise from straight up. The arc goes from 216 to 504 degrees, a travel of
    // 288, and its middle at 360 points straight up.
    constexpr float arcEnd = juce::MathConstants<float>::pi * 2.8f;

    // The packed file read back the way the host reads it: resources by id, skins by name.
    class PackedArt
    {
    public:
        // The trees are shared references into the file. A missing child becomes an invalid tree
        // that yields empty values, so problems show up at the later lookups and not here. If an
        // id occurs twice, the later resource counts.
        explicit PackedArt (const juce::ValueTree& file)
            : lookup (file.getChildWithName ("resourceLookup")),
              info (file.getChildWithName ("info"))
        {
            for (const auto& resource : file.getChildWithName ("resources"))
                resources[resource["id"].toString()] = resource;
        }

        // Null when the id is unknown or its data is not binary. The pointer leads into the
        // resource tree, so it is good only while this object keeps that tree.
        const juce::MemoryBlock* FindData (const juce::String& id) const
        {
            const auto found = resources.find (id);
            return found == resources.end() ? nullptr : found->second["data"].getBinaryData();
        }

        // The skin and the lookup category (the control kind) it is filed under.
        std::pair<juce::ValueTree, juce::String> FindSkin (const juce::String& name) const
        {
            // The first category that has the name and whose data is present wins; an entry that
            // points to missing data is passed over.
            for (const auto& category : lookup)
                if (const auto* data = category.hasProperty (name) ? FindData (category[name]) : nullptr)
                    return { juce::ValueTree::readFromData (data->getData(), data->getSize()), category.getType().toString() };
            fail ("no skin named \"" + name + "\"");
        }

        juce::String DefaultTheme() const
        {
            // Empty when the file names no default theme, in which case ThemedSkin returns its
            // fallback.
            return info.getChildWithName ("themeNames")["default_theme"];
        }

        // The control's skin in the theme, or the fallback when the theme names none.
        juce::String ThemedSkin (const juce::String& control, const juce::String& theme, const juce::String& fallback) const
        {
            if (control.isEmpty() || theme.isEmpty())
                return fallback;
            // Looks up the control by name and then the theme as a property of it. A missing
            // control or theme gives an empty text and so the fallback.
            const auto themed = info.getChildWithName ("controlThemes").getChildWithName (control)[juce::Identifier (theme)].toString();
            return themed.isNotEmpty() ? themed : fallback;
        }

    private:
        std::map<juce::String, juce::ValueTree> resources;
        juce::ValueTree lookup, info;
    };

    // One section's pictures: a full-quality and a low-quality set, as the host keeps them.
    class SkinPicture
    {
    public:
        // An empty picture for Backdrop to fill, since its entries are laid out differently from
        // those of a control.
        SkinPicture() = default;

        // A section the skin lacks is no error: the picture stays unloaded and Draw does nothing,
        // so callers can draw optional layers without asking first.
        SkinPicture (const PackedArt& art, const juce::ValueTree& skin, const juce::String& section)
        {
            const auto sections = skin.getChildWithName ("Sections");
            Load (art, sections.getChildWithName (section), false);
            Load (art, sections.getChildWithName (section + "-low-quality"), true);
        }

        // The backdrop: one entry per set rather than one per state.
        static SkinPicture Backdrop (const PackedArt& art, const juce::ValueTree& skin)
        {
            SkinPicture picture;
            const auto sections = skin.getChildWithName ("Sections");
            // The low-quality backdrop is read first. If both are SVG they land in the same set,
            // and the high-resolution one then replaces the other.
            picture.LoadOne (art, sections.getChildWithName ("back").getChildWithName ("background"), true, normalState);
            picture.LoadOne (art, sections.getChildWithName ("back hi-res").getChildWithName ("background"), false, normalState);
            return picture;
        }

        bool IsLoaded() const { return sets[0].loaded || sets[1].loaded; }
        // The full-quality size where there is one, otherwise the low-quality size. Callers
        // compare two pictures by it, such as handle against track.
        juce::Rectangle<float> GetSize() const { return sets[sets[0].loaded ? 0 : 1].size; }

        // Draws the state into the area (in panel units) as the host does: the low-quality set
        // while the area on screen is no larger than it, a missing state shown as "normal",
        // and a missing "disabled" picture dimmed.
        void Draw (juce::Graphics& g, int state, juce::Rectangle<float> area, float screenScale, float angle = 0.0f) const
        {
            if (! IsLoaded())
                return;

            const auto& full = sets[0];
            const auto& low = sets[1];
            // The full set needs to be larger on screen in both directions. With a low-quality
            // picture of 40 by 40, an area of 50 by 50 uses the full set at scale 1 but the low
            // one at scale 0.5. If just one set is loaded, that one is used.
            const bool useFull = ! low.loaded
                || (full.loaded && (int) (area.getWidth() * screenScale) > (int) low.size.getWidth()
                                && (int) (area.getHeight() * screenScale) > (int) low.size.getHeight());
            const auto& set = useFull ? full : low;

            const auto* picture = set.pictures[(size_t) state].get();
            if (picture == nullptr)
                picture = set.pictures[normalState].get();

            if (picture != nullptr)
            {
                // The order matters: the picture's corner is moved to the origin, scaled to the
                // area's size, turned about the centre of that size and only then moved into
                // place. A picture 100 wide in an area 50 wide is scaled by 0.5. The angle is in
                // radians, clockwise.
                const auto transform = juce::AffineTransform::translation (-set.size.getX(), -set.size.getY())
                                           .scaled (area.getWidth() / set.size.getWidth(), area.getHeight() / set.size.getHeight())
                                           .rotated (angle, area.getWidth() / 2.0f, area.getHeight() / 2.0f)
                                           .translated (area.getX(), area.getY());
                picture->draw (g, 1.0f, transform);
            }

            // The dimming is black at about 30 percent (76 of 255) over the whole rectangle,
            // transparent parts of the picture included.
            if (state == disabledState && set.pictures[disabledState] == nullptr)
            {
                g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 76));
                g.fillRect (area);
            }
        }

    private:
        // One quality level. The pictures are indexed by state number, and shared pointers keep
        // the set copyable.
        struct Set
        {
            std::array<std::shared_ptr<juce::Drawable>, 4> pictures;
            juce::Rectangle<float> size;
            bool loaded = false;
        };

        void Load (const PackedArt& art, const juce::ValueTree& section, bool lowQuality)
        {
            // States without an entry are skipped by LoadOne and handled by Draw.
            for (int state = 0; state < stateNames.size(); ++state)
                LoadOne (art, section.getChildWithName (stateNames[state]), lowQuality, state);
        }

        void LoadOne (const PackedArt& art, const juce::ValueTree& entry, bool lowQuality, int state)
        {
            // An absent entry is allowed, but an entry that names a picture must lead to one that
            // exists and can be read; otherwise the whole preview fails.
            if (! entry.isValid())
                return;
            const auto* data = art.FindData (entry["ID"]);
            if (data == nullptr)
                fail ("a skin names the missing picture " + entry["ID"].toString());

            std::shared_ptr<juce::Drawable> drawable = juce::Drawable::createFromImageData (data->getData(), data->getSize());
            if (drawable == nullptr)
                fail ("the picture " + entry["ID"].toString() + " cannot be read");

            // As in the host, SVG always lands in the full-quality set and sizes it by its viewBox.
            auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get());
            // Full-quality sections are read before low-quality ones, so a low-quality SVG
            // replaces the full-quality picture of the same state.
            auto& set = sets[composite != nullptr || ! lowQuality ? 0 : 1];
            set.pictures[(size_t) state] = drawable;
            // The picture read last sets the size for the set, and Draw scales the pictures of all
            // states by it.
            set.size = composite != nullptr ? composite->getContentArea() : drawable->getDrawableBounds();
            set.loaded = true;
        }

        std::array<Set, 2> sets;
    };

    // One entry of the layout after checking. The bounds are in panel units, before the preview's
    // scale; the value is between 0 and 1; the state is an index into stateNames.
    struct Control
    {
        juce::String name, skin, ring;
        juce::Rectangle<float> bounds;
        double value = 0.0;
        int state = normalState;
    };

    // The index counts from 0 and serves the error messages.
    Control readControl (const juce::var& value, int index)
    {
        const auto where = "layout control " + juce::String (index);
        const auto& bounds = value["bounds"];
        // A skin is required even if the theme would replace it, because it is the fallback for
        // themes that name none.
        if (! bounds.isArray() || bounds.size() != 4 || value["skin"].toString().isEmpty())
            fail (where + ": needs a \"skin\" and \"bounds\": [x, y, width, height]");

        // An absent state means normal. An unknown name gives -1 and is reported.
        const auto state = value.hasProperty ("state") ? stateNames.indexOf (value["state"].toString()) : normalState;
        if (state < 0)
            fail (where + ": \"state\" is one of " + stateNames.joinIntoString (", "));

        // A missing value reads as 0, and values outside the range are clamped, so 1.7 becomes 1.
        // The drawing code relies on this for frame numbers and handle positions.
        return { value["name"].toString(), value["skin"].toString(), value["ring"].toString(),
                 { (float) bounds[0], (float) bounds[1], (float) bounds[2], (float) bounds[3] },
                 juce::jlimit (0.0, 1.0, (double) value["value"]), state };
    }

    void drawKnob (juce::Graphics& g, const PackedArt& art, const juce::ValueTree& skin, const Control& control, float scale)
    {
        // The knob fills the control's bounds unless a ring is drawn, which then shrinks this area
        // to fit inside it.
        auto area = control.bounds;
        const float angle = arcStart + (float) control.value * (arcEnd - arcStart);

        if (control.ring.isNotEmpty())
        {
            const auto ring = art.FindSkin (control.ring).first;
            const SkinPicture off (art, ring, "dialOff"), on (art, ring, "dialOn");
            // Makes a wedge that reaches to the centre. Used as a clip, it lets the matching part
            // of a full ring picture through, so the art need not be cut up.
            const auto pie = [&control] (float from, float to)
            {
                juce::Path segment;
                segment.addPieSegment (control.bounds, from, to, 0.0f);
                return segment;
            };

            // A pan-like ring is lit from the middle of the travel towards the value.
            const float middle = (arcStart + arcEnd) / 2.0f;
            // At value 0.25 the angle is 288 degrees. An ordinary ring is lit from 216 to 288, a
            // pan-like one from 288 to the middle at 360. At 0.75 the pan-like ring is lit from
            // 360 to 432.
            const bool panLike = ring["panlike"];
            const float litFrom = panLike ? juce::jmin (angle, middle) : arcStart;
            const float litTo = panLike ? juce::jmax (angle, middle) : angle;
            // The unlit part goes on from the end of the lit one, around the full circle to its
            // start. For the ordinary ring at 0.25 that is 288 to 576 degrees, which takes in the
            // gap at the bottom.
            const float offTo = litTo >= litFrom ? litFrom + juce::MathConstants<float>::twoPi : litFrom;

            // Slivers under about half a degree are skipped, here and for the lit part. At value 0
            // an ordinary ring therefore shows no light at all.
            if (std::abs (litTo - offTo) > 0.01f)
            {
                const juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (pie (litTo, offTo));
                off.Draw (g, normalState, control.bounds, scale);
            }
            if (std::abs (litFrom - litTo) > 0.01f)
            {
                const juce::Graphics::ScopedSaveState saved (g);
                // The lit wedge is widened by 0.05 radians, about 3 degrees, at both ends. It is
                // drawn over the unlit part, so the overlap hides the seam between them.
                g.reduceClipRegion (pie (litFrom - 0.05f, litTo + 0.05f));
                on.Draw (g, normalState, control.bounds, scale);
            }

            const auto ringWidth = (off.IsLoaded() ? off : on).GetSize().getWidth();
            // "dialSize" is a border measured on the ring picture, so it is scaled along with it:
            // a ring picture 120 wide shown at 60 with a dialSize of 20 takes 10 units off each
            // side.
            area = area.reduced ((float) (int) (control.bounds.getWidth() / ringWidth * (float) ring["dialSize"]));
        }

        // A skin with a "state0" section is a series of finished frames, one per position, and is
        // drawn without turning anything.
        if (skin.getChildWithName ("Sections").getChildWithName ("state0").isValid())
        {
            int frames = 0;
            // Frames are counted until the first missing number, so a gap in the numbering ends
            // the series.
            while (skin.getChildWithName ("Sections").getChildWithName ("state" + juce::String (frames)).isValid())
                ++frames;
            // Rounds to the nearest frame. With 11 frames, value 0.52 gives 5.7 and so frame 5,
            // and value 1 gives frame 10, the last one.
            const int frame = (int) (control.value * (frames - 1) + 0.5);
            SkinPicture (art, skin, "state" + juce::String (frame)).Draw (g, control.state, area, scale);
            if (control.state == 1)
                SkinPicture (art, skin, "hoverOverlay").Draw (g, control.state, area, scale);
            return;
        }

        // Three layers from bottom to top. The back stays still, and the two above turn with the
        // value.
        SkinPicture (art, skin, "knobBack").Draw (g, control.state, area, scale);
        SkinPicture (art, skin, "knobTop").Draw (g, control.state, area, scale, angle);
        SkinPicture (art, skin, "knobToppermost").Draw (g, control.state, area, scale, angle);
    }

    // The host's vertical slider without band, insets or margins: the handle is as wide as
    // the slider and as long as its picture is against the track's; the track back shows
    // below the handle's centre and the filled track above it.
    void drawVerticalSlider (juce::Graphics& g, const PackedArt& art, const juce::ValueTree& skin,
                             const Control& control, float scale)
    {
        const SkinPicture back (art, skin, "slider-track-back"), filled (art, skin, "slider-track-filled"),
                          handle (art, skin, "slider-handle");
        // The handle's length is worked out from both sizes, so neither may be missing. The filled
        // track is optional and simply draws nothing when absent.
        if (! back.IsLoaded() || ! handle.IsLoaded())
            fail ("the slider skin \"" + control.skin + "\" needs a track back and a handle");
        const auto bounds = control.bounds;
        const float ratio = handle.GetSize().getHeight() / back.GetSize().getHeight();
        const int handleHeight = (int) (bounds.getHeight() * ratio);
        const int travel = (int) bounds.getHeight() - handleHeight;
        // Counted from the top, so the value is turned around. With a height of 100, a track
        // picture 200 high and a handle 40 high, the handle is 20 and the travel 80; value 0.25
        // puts its top at 60 and the split at 70.
        const int handleTop = travel - (int) (control.value * travel);
        const float split = juce::jmin (bounds.getHeight(), (float) handleTop + (float) handleHeight / 2.0f);

        {
            const juce::Graphics::ScopedSaveState saved (g);
            // Both tracks are drawn at full size and cut by the clip, so their art stays in place
            // as the handle moves. Each clip has its own scope, because clips add up and the
            // second part would otherwise be empty.
            g.reduceClipRegion (bounds.withTrimmedTop (split).toNearestInt());
            back.Draw (g, control.state, bounds, scale);
        }
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (bounds.withHeight (split).toNearestInt());
            filled.Draw (g, control.state, bounds, scale);
        }
        // Drawn last, so that it covers the line where the two tracks meet.
        handle.Draw (g, control.state, { bounds.getX(), bounds.getY() + (float) handleTop, bounds.getWidth(), (float) handleHeight }, scale);
    }

    // The host's horizontal slider without band or insets: the handle is as high as the
    // slider and as long as its picture is against the track's; the filled track shows left
    // of the handle's centre and the track back right of it.
    void drawHorizontalSlider (juce::Graphics& g, const PackedArt& art, const juce::ValueTree& skin,
                               const Control& control, float scale)
    {
        const SkinPicture back (art, skin, "slider-track-back"), filled (art, skin, "slider-track-filled"),
                          handle (art, skin, "slider-handle");
        if (! back.IsLoaded() || ! handle.IsLoaded())
            fail ("the slider skin \"" + control.skin + "\" needs a track back and a handle");
        const auto bounds = control.bounds;
        const float ratio = handle.GetSize().getWidth() / back.GetSize().getWidth();
        const int handleWidth = (int) (bounds.getWidth() * ratio);
        // Counted from the left, so here the value is used as it is. With a width of 200 and a
        // handle of 20, value 0.5 puts the handle's left edge at 90 and the split at 100.
        const int handleLeft = (int) (control.value * (int) (bounds.getWidth() - (float) handleWidth));
        const float split = juce::jmin (bounds.getWidth(), (float) handleLeft + (float) handleWidth / 2.0f);

        {
            const juce::Graphics::ScopedSaveState saved (g);
            // The same two clips as in the vertical slider, turned sideways: the track back on the
            // right and the filled track on the left.
            g.reduceClipRegion (bounds.withTrimmedLeft (split).toNearestInt());
            back.Draw (g, control.state, bounds, scale);
        }
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (bounds.withWidth (split).toNearestInt());
            filled.Draw (g, control.state, bounds, scale);
        }
        handle.Draw (g, control.state, { bounds.getX() + (float) handleLeft, bounds.getY(), (float) handleWidth, bounds.getHeight() }, scale);
    }

    // The host's meters: a bar lit from the bottom up to the value; a needle turning about
    // a pivot below the bottom edge, as long as the meter is high, between the angles its
    // skin's "needle" section gives (degrees clockwise from straight up).
    void drawMeter (juce::Graphics& g, const PackedArt& art, const juce::ValueTree& skin, const Control& control,
                    float scale, bool needle)
    {
        const auto bounds = control.bounds;
        // Meters are drawn in the normal state whatever state the layout gives.
        SkinPicture (art, skin, "base").Draw (g, normalState, bounds, scale);
        if (! needle)
        {
            const juce::Graphics::ScopedSaveState saved (g);
            // At a height of 80 and value 0.25 the top 60 units are cut away and the lowest 20
            // stay lit.
            g.reduceClipRegion (bounds.withTrimmedTop (bounds.getHeight() * (float) (1.0 - control.value)).toNearestInt());
            SkinPicture (art, skin, "signal").Draw (g, normalState, bounds, scale);
            return;
        }
        // This section holds settings for the line and not a picture, which is why it is read
        // directly.
        const auto settings = skin.getChildWithName ("Sections").getChildWithName ("needle").getChildWithName ("needle");
        const auto start = (float) settings["startDegrees"], end = (float) settings["endDegrees"];
        // With angles from -45 to 45, value 0.5 gives 0, a needle pointing straight up.
        const float angle = juce::degreesToRadians (start + (float) control.value * (end - start));
        const float thickness = juce::jmax (1.0f, (float) settings["borderSize"]);
        // The pivot lies a fifth of the height below the meter. As the needle is as long as the
        // meter is high, its tip stops a fifth below the top when upright.
        const juce::Point<float> pivot (bounds.getCentreX(), bounds.getY() + bounds.getHeight() * 1.2f);
        const juce::Graphics::ScopedSaveState saved (g);
        // The needle starts outside the meter, so the clip keeps it within the face, inset by the
        // line's thickness.
        g.reduceClipRegion (bounds.reduced (thickness).toNearestInt());
        g.setColour (juce::Colour ((juce::uint32) settings["color"].toString().getHexValue64()));
        // The y axis points down, so the cosine is negated to make angle 0 point up.
        g.drawLine ({ pivot, pivot + juce::Point<float> (std::sin (angle), -std::cos (angle)) * bounds.getHeight() }, thickness);
    }

    void drawControl (juce::Graphics& g, const PackedArt& art, const Control& control, float scale)
    {
        // The skin name has already been through the theme at this point. The category, and not
        // the layout, decides how the control is drawn.
        const auto [skin, kind] = art.FindSkin (control.skin);
        const bool on = control.value >= 0.5;

        if (kind == "knob")
            drawKnob (g, art, skin, control, scale);
        else if (kind == "vert-slider")
            drawVerticalSlider (g, art, skin, control, scale);
        else if (kind == "horiz-slider")
            drawHorizontalSlider (g, art, skin, control, scale);
        else if (kind == "switch" || kind == "button" || kind == "toggle")
        {
            // A switch picks "state0" or "state1" by rounding its value, so 0.7 shows "state1". A
            // toggle shows its pressed face from 0.5 up. A button keeps the same face whatever its
            // value.
            const auto section = kind == "switch" ? "state" + juce::String (juce::roundToInt (control.value))
                                                  : kind == "toggle" && on ? "buttonDown" : "button";
            const SkinPicture face (art, skin, section);
            // A hover picture that is an overlay goes over the normal one.
            if (control.state == 1 && (bool) skin["hoverIsOverlay"])
                face.Draw (g, normalState, control.bounds, scale);
            face.Draw (g, control.state, control.bounds, scale);
        }
        else if (kind == "led")
            SkinPicture (art, skin, on ? "led" : "ledOff").Draw (g, normalState, control.bounds, scale);
        else if (kind == "jack" || kind == "midijack" || kind == "polyjack")
            SkinPicture (art, skin, "jack").Draw (g, control.state, control.bounds, scale);
        else if (kind == "vert-vumeter" || kind == "analog-vumeter")
            drawMeter (g, art, skin, control, scale, kind == "analog-vumeter");
        else if (kind == "digital-counter")
            // The number is the module's; the preview shows the window behind the digits.
            SkinPicture (art, skin, "back").Draw (g, normalState, control.bounds, scale);
        else
            fail ("the preview cannot draw " + kind + " skins such as \"" + control.skin + "\"");
    }
}

juce::Image PanelPreview::Render (const juce::ValueTree& resourceFile, const juce::var& layout,
                                  const juce::String& theme, float scale, juce::String& error)
{
    try
    {
        const PackedArt art (resourceFile);
        const auto& size = layout["size"];
        if (! size.isArray() || size.size() != 2 || ! layout["controls"].isArray())
            fail ("the manifest's \"layout\" needs \"size\": [width, height] and a list of \"controls\"");

        // A theme given by the caller comes before the file's default.
        const auto themeName = theme.isNotEmpty() ? theme : art.DefaultTheme();
        // The panel is looked up in the themes under a reserved control name, with the layout's
        // "panel" as the fallback.
        const auto panelSkin = art.ThemedSkin ("_MODULE_", themeName, layout["panel"].toString());
        const auto [panel, panelKind] = art.FindSkin (panelSkin);
        // A skin of another kind would be found just as well, so the category is checked before
        // its backdrop is drawn.
        if (panelKind != "module")
            fail ("\"" + panelSkin + "\" is not a panel skin");

        const juce::Rectangle<float> panelArea (0.0f, 0.0f, (float) size[0], (float) size[1]);
        // The image starts out transparent and is kept in ordinary memory. A panel of 300 by 400
        // at scale 2 becomes 600 by 800 pixels.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (panelArea.getWidth() * scale),
                           juce::roundToInt (panelArea.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // From here on the drawing is in panel units. The scale is still passed along because
        // SkinPicture needs the size on screen to choose its quality.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        SkinPicture::Backdrop (art, panel).Draw (g, normalState, panelArea, scale);

        int index = 0;
        // Controls are painted in the order of the list, so a later one covers an earlier one
        // where they overlap.
        for (const auto& item : *layout["controls"].getArray())
        {
            auto control = readControl (item, index++);
            // Themes go by the control's name, so an unnamed control keeps its skin. The ring is
            // not themed and stays as the layout gives it.
            control.skin = art.ThemedSkin (control.name, themeName, control.skin);
            drawControl (g, art, control, scale);
        }
        return image;
    }
    catch (const PreviewError& failure)
    {
        // The first problem ends the whole preview, and no half-drawn image is returned. The error
        // text is left alone when drawing succeeds.
        error = failure.message;
        return {};
    }
}
