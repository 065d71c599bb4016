/*
 * Builds one binary resource file from a folder of fonts, pictures and sounds and the JSON
 * manifest that lists them. ResourcePacker::Pack parses the manifest and gives it to a Packer,
 * which reads it through Fields and fills two trees: one holds the bytes under an id, the other
 * maps a category and name to that id. Fonts must be loaded before pictures are drawn, and skins
 * recorded before themes refer to them. Pictures asked for more than once are stored once, found
 * again by a descriptive key. A failed check throws PackError, which becomes the result's error
 * text, so a failed run yields no file.
 */
#include "ResourcePacker.h"

#include "GifWriter.h"
#include "NameBasedId.h"
#include "SvgArt.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{
    // Written as it stands into the root's "apiVersion" property; no step of the packing depends
    // on it.
    constexpr int hostApiVersion = 9;

    // These numbers are written as each resource's "type", so they are part of the file format and
    // must not be renumbered. PNG bytes, SVG text and animated GIFs all go in as imageResource.
    enum ResourceType
    {
        imageResource = 1,
        audioResource = 3,
        skinResource = 4,
        fontResource = 6
    };

    // Thrown by fail and caught in ResourcePacker::Pack, which puts the manifest's path in front
    // of the message. The text therefore only needs to name the place inside the manifest.
    struct PackError
    {
        juce::String message;
    };

    // Being noreturn, it lets callers use a pointer right after its null check, and lets
    // AddPicture end in a catch block without returning a value.
    [[noreturn]] void fail (const juce::String& message)
    {
        throw PackError { message };
    }

    // The entry names AddSkin accepts inside a section, for every kind of skin but "module".
    const juce::StringArray stateNames { "normal", "hover", "pushed", "disabled", "hitTest", "mask" };
    // Appended to a full section name, as in "state3-low-quality". The checks below strip it again
    // to find the section it belongs to.
    const juce::String lowQualitySuffix ("-low-quality");

    // The sections the host's controls read, by lookup category; "*" stands for a number
    // counted up from the first one the control asks for. Kinds not listed take any name.
    const std::map<juce::String, juce::StringArray> sectionsByKind {
        { "knob",         { "knobBack", "knobTop", "knobToppermost", "hoverOverlay", "hitTest", "state*" } },
        { "vert-slider",  { "slider-track-back", "slider-track-filled", "slider-handle", "hoverOverlay", "hitTest", "state*" } },
        { "horiz-slider", { "slider-track-back", "slider-track-filled", "slider-handle", "hoverOverlay", "hitTest", "state*" } },
        { "switch",       { "state*" } },
        { "button",       { "button" } },
        { "toggle",       { "button", "buttonDown" } },
        { "led",          { "led", "ledOff", "led_*" } },
        { "jack",         { "jack" } },
        { "midijack",     { "jack" } },
        { "polyjack",     { "jack" } },
        { "dial-ring",    { "dialOff", "dialOn" } },
        { "module",       { "back", "back hi-res" } },
        { "image",        { "image" } },
        { "animation",    { "frame*" } },
    };

    // The panel's backdrop is not a state picture: both of its sections hold one entry of
    // this name, "back" for the low-quality set and "back hi-res" for the full one.
    const juce::String moduleKind ("module");
    const juce::String backdropEntry ("background");

    // Takes the prefix without its "*": "state" and "frame" count from 0, "led_" from 1.
    int firstNumberFor (const juce::String& prefix)
    {
        return prefix == "led_" ? 1 : 0;   // the LED's step pictures start at 1
    }

    // Refuses leading zeros, so "0" and "12" pass but "01" does not. Otherwise "state1" and
    // "state01" would be two sections with the same number, which CheckNumbering could not tell
    // apart.
    bool isDecimal (const juce::String& text)
    {
        return text.isNotEmpty() && text.containsOnly ("0123456789") && (text == "0" || ! text.startsWith ("0"));
    }

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    // Gives the shortest text with at most four decimals, for messages, placeholder values and
    // picture keys. Zeros and the point are trimmed in two steps: 10 becomes "10.0000", then
    // "10.", then "10", whereas trimming both characters at once would leave "1". A tiny negative
    // such as -0.00001 rounds to "-0" and is returned as "0".
    juce::String formatNumber (double value)
    {
        auto text = juce::String (value, 4);
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        return text == "-0" ? juce::String ("0") : text;
    }

    // One JSON object of the manifest, with its place for messages; unknown keys are
    // refused so that a misspelt key never passes silently.
    class Fields
    {
    public:
        // The value must outlive this object, since only a raw pointer to its JSON object is kept.
        // The manifest stays in the Result for the whole run, which meets this.
        Fields (const juce::var& value, juce::String place, const juce::StringArray& keys)
            : where (std::move (place)), object (value.getDynamicObject())
        {
            if (object == nullptr)
                fail (where + ": expected a JSON object");
            for (const auto& property : object->getProperties())
                if (! keys.contains (property.name.toString()))
                    fail (where + ": unknown key " + quoted (property.name.toString()));
        }

        // True also for a key whose value is JSON null; the typed readers below then refuse that
        // value.
        bool Has (const char* key) const { return object->hasProperty (key); }
        // A missing key gives a void value rather than an error. Text and Number rely on this to
        // refuse an absent key, and a void value reads as false.
        const juce::var& Get (const char* key) const { return object->getProperty (key); }

        // The key is required: a missing one is not a string and fails like a wrong type. Blanks
        // are not trimmed.
        juce::String Text (const char* key) const
        {
            const auto& value = Get (key);
            if (! value.isString() || value.toString().isEmpty())
                fail (where + ": " + quoted (key) + " must be a non-empty text");
            return value.toString();
        }

        // Returns a copy, empty when the key is absent, so callers can loop without asking Has
        // first.
        juce::Array<juce::var> List (const char* key) const
        {
            if (! Has (key))
                return {};
            if (! Get (key).isArray())
                fail (where + ": " + quoted (key) + " must be a list");
            return *Get (key).getArray();
        }

        // The object's members in file order; absent gives none.
        juce::NamedValueSet Members (const char* key) const
        {
            if (! Has (key))
                return {};
            auto* members = Get (key).getDynamicObject();
            if (members == nullptr)
                fail (where + ": " + quoted (key) + " must be a JSON object");
            return members->getProperties();
        }

        // Both limits are allowed values. Booleans and numbers written as text are refused, and so
        // is a missing key, so callers with an optional number ask Has first and supply their own
        // default.
        double Number (const char* key, double minimum, double maximum) const
        {
            const auto& value = Get (key);
            if (! (value.isInt() || value.isInt64() || value.isDouble())
                || (double) value < minimum || (double) value > maximum)
                fail (where + ": " + quoted (key) + " must be a number from " + formatNumber (minimum)
                      + " to " + formatNumber (maximum));
            return value;
        }

        const juce::String where;

    private:
        // Not owned; it belongs to the value given to the constructor, and is never null once that
        // has returned.
        juce::DynamicObject* object;
    };

    // Asked before a value is cast to double, because juce::var would quietly convert texts and
    // booleans too.
    bool isNumber (const juce::var& value)
    {
        return value.isInt() || value.isInt64() || value.isDouble();
    }

    // Placeholders are replaced as text, so numbers are turned into text here by juce::var itself,
    // without the rounding of formatNumber. Booleans, nulls, lists and objects are refused.
    SvgArt::Values readValues (const juce::NamedValueSet& members, const juce::String& where)
    {
        SvgArt::Values values;
        for (const auto& member : members)
        {
            if (! member.value.isString() && ! isNumber (member.value))
                fail (where + ": the value of " + quoted (member.name.toString()) + " must be a text or a number");
            values[member.name.toString()] = member.value.toString();
        }
        return values;
    }

    // A request for one picture, as read from the manifest. Nothing is opened or drawn until
    // AddPicture or AddGif takes it up.
    struct PictureSource
    {
        // Relative to the art folder; its extension decides how AddPicture treats it.
        juce::String file;
        // This picture's own placeholder values, which win over the skin's shared ones.
        SvgArt::Values values;
        double scale = 0.0;   // 0: an SVG is stored as SVG, unless a bitmap is needed
        // The place in the manifest, such as skin, section and state, put in front of messages
        // about this picture.
        juce::String where;
    };

    // A plain text is shorthand for a file without values or scale; anything else must be an
    // object with "file" and, if wanted, "vars" and "scale". Only the form is checked here, not
    // whether the file exists.
    PictureSource readPicture (const juce::var& value, const juce::String& where)
    {
        if (value.isString())
            return { value.toString(), {}, 0.0, where };

        // The smallest scale accepted is 0.25, which leaves 0 free to mean that none was given.
        const Fields fields (value, where, { "file", "vars", "scale" });
        return { fields.Text ("file"), readValues (fields.Members ("vars"), where + ", vars"),
                 fields.Has ("scale") ? fields.Number ("scale", 0.25, 8.0) : 0.0, where };
    }

    // One section of a skin on its way from the manifest to the tree. The vector keeps the
    // manifest's order, which becomes the order of the entries in the file.
    struct Section
    {
        juce::String name;
        std::vector<std::pair<juce::String, PictureSource>> entries;   // entry name, picture
    };

    // Everything needed to turn one manifest into one resource file.
    class Packer
    {
    public:
        // Use one Packer for one manifest: the trees and maps below only grow and are never
        // cleared.
        explicit Packer (const juce::File& artFolder) : folder (artFolder) {}

        // Runs once per Packer. Each Add method appends to the shared trees as it goes, and the
        // first failed check ends the whole run by throwing.
        juce::MemoryBlock Pack (const juce::var& manifest)
        {
            const Fields top (manifest, ResourcePacker::manifestFileName,
                              { "fonts", "images", "sounds", "skins", "themes", "layout" });

            juce::ValueTree root ("resourceFile");
            root.setProperty ("apiVersion", hostApiVersion, nullptr);
            // Both trees are still empty here. A ValueTree is a handle to shared data, so what the
            // Add methods append later shows up under root as well.
            root.appendChild (resources, nullptr);
            root.appendChild (lookup, nullptr);

            // Fonts first: the pictures' text is drawn with them.
            for (int i = 0; i < top.List ("fonts").size(); ++i)
                AddFont (top.List ("fonts")[i], "fonts[" + juce::String (i) + "]");
            for (int i = 0; i < top.List ("skins").size(); ++i)
                AddSkin (top.List ("skins")[i], "skins[" + juce::String (i) + "]");
            for (int i = 0; i < top.List ("images").size(); ++i)
                AddImage (top.List ("images")[i], "images[" + juce::String (i) + "]");
            for (int i = 0; i < top.List ("sounds").size(); ++i)
                AddSound (top.List ("sounds")[i], "sounds[" + juce::String (i) + "]");
            // Must come after the skins, because theme entries are checked against skinKinds.
            // Without "themes" the file gets no "info" tree at all.
            if (top.Has ("themes"))
                root.appendChild (MakeThemeInfo (top.Get ("themes")), nullptr);

            // Uses JUCE's binary form of a ValueTree, which carries the resources' bytes as they
            // are and can be read back with ValueTree::readFromStream.
            juce::MemoryOutputStream out;
            root.writeToStream (out);
            return out.getMemoryBlock();
        }

        // Full paths of the files read so far, each once. It stays readable after a failure and
        // does not contain the manifest, which ResourcePacker::Pack adds itself.
        juce::StringArray inputs;

    private:
        // A file joins inputs only after it has been read, so one that cannot be read appears in
        // the error message but not in the list.
        juce::MemoryBlock ReadFile (const juce::String& name, const juce::String& where)
        {
            const auto file = folder.getChildFile (name);
            juce::MemoryBlock bytes;
            if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
                fail (where + ": cannot read " + file.getFullPathName());
            inputs.addIfNotAlreadyThere (file.getFullPathName());
            return bytes;
        }

        // The id is derived from the key alone, so the key must differ for different content.
        // Prefixes such as "font:", "image:" and "skin:" keep the sorts of resource apart. Nothing
        // here looks for a repeated key: callers either ask idsByKey first or refuse a second use
        // of the name.
        juce::String AddResource (const juce::String& key, int type, const juce::MemoryBlock& data)
        {
            const auto id = NameBasedId::ForResource (key);
            juce::ValueTree entry ("resource");
            entry.setProperty ("id", id, nullptr);
            entry.setProperty ("type", type, nullptr);
            entry.setProperty ("data", data, nullptr);
            resources.appendChild (entry, nullptr);
            idsByKey[key] = id;
            return id;
        }

        // Names must be unique within a category, not across categories: a "knob" and a "button"
        // may share one. The category's node is created on first use, and since it is a handle,
        // setting the property changes the lookup tree itself.
        void AddLookup (const juce::String& category, const juce::String& name, const juce::String& id,
                        const juce::String& where)
        {
            auto names = lookup.getOrCreateChildWithName (category, nullptr);
            if (names.hasProperty (name))
                fail (where + ": a second " + quoted (category) + " named " + quoted (name));
            names.setProperty (name, id, nullptr);
        }

        // Loads the font for drawing and stores it as a resource. Lower case is used only for the
        // key in fonts; the stored name keeps its spelling. Unlike pictures, sounds and skins, a
        // font gets no entry in the lookup tree.
        void AddFont (const juce::var& value, const juce::String& place)
        {
            const Fields fields (value, place, { "name", "file" });
            const auto name = fields.Text ("name");
            const auto where = "font " + quoted (name);
            if (fonts.count (name.toLowerCase()) != 0)
                fail (where + ": a second font of that name (font names ignore case)");

            // The same bytes are loaded and stored, so a font that JUCE cannot use here fails
            // before it gets into the file.
            const auto bytes = ReadFile (fields.Text ("file"), where);
            auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
            if (typeface == nullptr)
                fail (where + ": " + fields.Text ("file") + " is not a font JUCE can load");
            fonts[name.toLowerCase()] = typeface;

            // The resource's data is itself a serialised tree that holds the font file's bytes and
            // name, not the bare font file.
            juce::ValueTree font ("font");
            font.setProperty ("extra font.windowsBuffer", bytes, nullptr);
            font.setProperty ("extra font.fileName", name, nullptr);
            juce::MemoryOutputStream out;
            font.writeToStream (out);
            AddResource ("font:" + name, fontResource, out.getMemoryBlock());
        }

        // Adds a picture once however many skins use it and returns its id. The key names the
        // file, the placeholder values it uses and the scale it is rendered at, so the same
        // picture keeps its id from build to build.
        juce::String AddPicture (const PictureSource& source, bool bitmap, const SvgArt::Values& skinValues)
        {
            // Files are relative to the art folder, and the place in the manifest goes first so
            // that a message tells which use of the file failed.
            const auto where = source.where + ": " + source.file;
            const auto extension = source.file.fromLastOccurrenceOf (".", false, false).toLowerCase();

            // A PNG is stored byte for byte. It is already a bitmap, so the bitmap argument makes
            // no difference to it.
            if (extension == "png")
            {
                if (source.scale > 0.0 || ! source.values.empty())
                    fail (where + ": a PNG picture takes no scale and no placeholder values");
                // With neither scale nor values allowed, the file name alone tells one PNG from
                // another.
                const auto key = "image:" + source.file;
                if (idsByKey.count (key) != 0)
                    return idsByKey[key];
                const auto bytes = ReadFile (source.file, where);
                // The stream reads from bytes without copying them, so bytes must stay alive while
                // it is used. The decoded image only proves that the file is readable and is then
                // dropped.
                juce::MemoryInputStream stream (bytes, false);
                if (! juce::PNGImageFormat().loadFrom (stream).isValid())
                    fail (where + ": not a PNG file JUCE can read");
                return AddResource (key, imageResource, bytes);
            }
            if (extension != "svg")
                fail (where + ": pictures are .svg or .png files");

            // Read even if the finished picture is already stored, because the key depends on
            // which placeholders the text contains.
            const auto text = ReadFile (source.file, where).toString();
            juce::StringArray used;
            try
            {
                used = SvgArt::PlaceholderNames (text);
            }
            catch (const SvgArt::Error& error)
            {
                fail (where + ": " + error.message);
            }

            // Values given for this very picture must all be used, so a misspelt name is caught.
            // The skin's shared values are not held to this, since one picture may need only some
            // of them.
            for (const auto& value : source.values)
                if (! used.contains (value.first))
                    fail (where + ": the file has no placeholder ${" + value.first + "}");

            // Only values the file uses are kept, so two skins that differ in a value this file
            // ignores still share one resource. A placeholder with no value from either source is
            // left out and goes to FillPlaceholders that way.
            SvgArt::Values values;
            for (const auto& name : used)
            {
                const auto own = source.values.find (name);
                const auto shared = skinValues.find (name);
                if (own != source.values.end())
                    values[name] = own->second;
                else if (shared != skinValues.end())
                    values[name] = shared->second;
            }

            // A given scale wins and makes a bitmap in any case; without one, a needed bitmap is
            // drawn at 1. So a "hitTest" with no scale gets 1, with "scale": 2 it gets 2, and a
            // "normal" with no scale gets 0 and remains SVG.
            const double scale = source.scale > 0.0 ? source.scale : (bitmap ? 1.0 : 0.0);
            juce::StringArray settings;
            for (const auto& value : values)
                settings.add (value.first + "=" + value.second);
            // For example "dial.svg" with angle 45 at scale 2 gives "image:dial.svg?angle=45@2x".
            // A picture kept as SVG has no "@" part, so it never shares an id with its own bitmap
            // at scale 1. Changing this format changes the ids of the stored pictures.
            const auto key = "image:" + source.file + (settings.isEmpty() ? "" : "?" + settings.joinIntoString ("&"))
                           + (scale > 0.0 ? "@" + formatNumber (scale) + "x" : "");
            if (idsByKey.count (key) != 0)
                return idsByKey[key];

            try
            {
                const SvgArt::Picture picture (SvgArt::FillPlaceholders (text, values), fonts);
                if (scale > 0.0)
                    return AddResource (key, imageResource, picture.RenderPng ((float) scale));
                // What is stored is the text of the filled-in picture, not of the file, as UTF-8
                // without a closing zero byte.
                const auto svg = picture.ToText();
                return AddResource (key, imageResource, juce::MemoryBlock (svg.toRawUTF8(), svg.getNumBytesAsUTF8()));
            }
            catch (const SvgArt::Error& error)
            {
                fail (where + ": " + error.message);
            }
        }

        // The answer matters only for an SVG without a scale of its own, because a given scale
        // makes a bitmap anyway. For a module skin, "back" is drawn as a bitmap while "back
        // hi-res" may stay SVG.
        static bool NeedsBitmap (const juce::String& kind, const juce::String& section, const juce::String& entry)
        {
            // The host takes SVG only into the full-quality set and tests hits and masks only
            // on bitmaps; the panel's "back" picture goes into the low-quality set.
            return section.endsWith (lowQualitySuffix) || entry == "hitTest" || entry == "mask"
                || (kind == moduleKind && section == "back");
        }

        // Kinds missing from the table pass unchecked. For the others this also guarantees that
        // what follows a numbered prefix is a plain number, which CheckNumbering relies on.
        static void CheckSectionName (const juce::String& kind, const juce::String& section, const juce::String& where)
        {
            const auto known = sectionsByKind.find (kind);
            if (known == sectionsByKind.end())
                return;

            // A low-quality section is judged by its full-quality name: "state12-low-quality" is
            // tested as "state12", which begins with "state" and leaves "12", a valid number. A
            // name without the suffix comes through unchanged.
            const auto base = section.upToLastOccurrenceOf (lowQualitySuffix, false, false);
            for (const auto& allowed : known->second)
                if (allowed.endsWith ("*") ? base.startsWith (allowed.dropLastCharacters (1))
                                                 && isDecimal (base.substring (allowed.length() - 1))
                                           : base == allowed)
                    return;
            fail (where + ": a " + kind + " skin has no section " + quoted (section) + " (it reads "
                  + known->second.joinIntoString (", ").replace ("*", "<n>") + ")");
        }

        // Numbered sections must run without a gap: the host stops at the first one missing.
        static void CheckNumbering (const juce::String& kind, const std::vector<Section>& sections, const juce::String& where)
        {
            const auto known = sectionsByKind.find (kind);
            if (known == sectionsByKind.end())
                return;

            for (const auto& allowed : known->second)
            {
                if (! allowed.endsWith ("*"))
                    continue;
                const auto prefix = allowed.dropLastCharacters (1);
                // The set sorts the numbers, so sections may stand in the manifest in any order.
                // Low-quality sections are passed over, as each must have a full-quality partner
                // that is counted.
                std::set<int> numbers;
                for (const auto& section : sections)
                    if (! section.name.endsWith (lowQualitySuffix) && section.name.startsWith (prefix))
                        numbers.insert (section.name.substring (prefix.length()).getIntValue());

                // With state0, state1 and state3 the loop expects 2 on meeting 3. The comparison
                // has already raised expected to 3, so the message subtracts one and names
                // "state2". A skin with no numbered sections passes.
                int expected = firstNumberFor (prefix);
                for (const int number : numbers)
                    if (number != expected++)
                        fail (where + ": section " + quoted (prefix + juce::String (expected - 1))
                              + " is missing; the host stops reading there");
            }
        }

        // Serves both the skins' film strips and the animated GIFs. It only works out names and
        // values; no frame is drawn here.
        static std::vector<Section> MakeFilmStrip (const juce::var& value, const juce::String& where)
        {
            const Fields fields (value, where, { "file", "frames", "scale", "from", "to" });
            const auto file = fields.Text ("file");
            // At least two frames are needed, because the steps are counted as frames - 1 and one
            // frame would divide by zero. A fractional count is cut down to a whole one.
            const int frames = (int) fields.Number ("frames", 2, 1000);
            // The default is 1 and not 0, so frames are always drawn as bitmaps unless the file is
            // a PNG, which takes no scale.
            const double scale = fields.Has ("scale") ? fields.Number ("scale", 0.25, 8.0) : 1.0;
            const auto from = fields.Members ("from");
            const auto to = fields.Members ("to");

            // A name missing from "to" gives a void value and fails here. The size check after the
            // loop catches names found only in "to", so together they ensure that both sides hold
            // the same names.
            for (const auto& start : from)
                if (! isNumber (start.value) || ! isNumber (to[start.name]))
                    fail (where + ": " + quoted (start.name.toString()) + " needs a number in both \"from\" and \"to\"");
            if (from.size() != to.size())
                fail (where + ": \"from\" and \"to\" must name the same placeholders");

            // Each frame a whole picture, as the host's frame sections want; the placeholders
            // move in equal steps from their first to their last value.
            std::vector<Section> sections;
            for (int frame = 0; frame < frames; ++frame)
            {
                SvgArt::Values values;
                // Runs from exactly 0 to exactly 1, so both end values are reached. From 0 to 270
                // in 4 frames, a placeholder takes 0, 90, 180 and 270.
                const double position = frame / (double) (frames - 1);
                for (const auto& start : from)
                    values[start.name.toString()] = formatNumber ((double) start.value
                                                                  + ((double) to[start.name] - (double) start.value) * position);
                // Numbered from 0 as the "state*" sections are, each with a single "normal"
                // picture.
                const auto name = "state" + juce::String (frame);
                sections.push_back ({ name, { { "normal", { file, values, scale, where + ", frame " + juce::String (frame) } } } });
            }
            return sections;
        }

        // Works in stages: read and check all sections, add low-quality twins, draw and store the
        // pictures, then store the skin, which refers to them by id. Skin names must be unique
        // across all kinds, although the lookup is split by kind, because themes name a skin
        // without saying its kind.
        void AddSkin (const juce::var& value, const juce::String& place)
        {
            const Fields fields (value, place, { "name", "kind", "defaultSize", "vars", "properties",
                                                 "lowQuality", "filmStrip", "sections", "sectionProperties" });
            const auto name = fields.Text ("name");
            const auto where = "skin " + quoted (name);
            if (skinKinds.count (name) != 0)
                fail (where + ": a second skin of that name");
            const auto kind = fields.Text ("kind");
            skinKinds[name] = kind;

            // Only JSON integers count, so 64.0 is refused. The list and its length are tested
            // before the elements are looked at.
            const auto& size = fields.Get ("defaultSize");
            if (! size.isArray() || size.size() != 2 || ! size[0].isInt() || ! size[1].isInt()
                || (int) size[0] <= 0 || (int) size[1] <= 0)
                fail (where + ": \"defaultSize\" must be [width, height] in whole pixels");

            // Shared by all pictures of the skin; a picture's own values, and those a film strip
            // works out, take precedence.
            const auto skinValues = readValues (fields.Members ("vars"), where + ", vars");

            std::vector<Section> sections;
            // The strip's sections come first so that hand-written ones can be checked against
            // them. "sections" may still add others to a strip, such as an overlay or a hand-made
            // "state0-low-quality".
            if (fields.Has ("filmStrip"))
                sections = MakeFilmStrip (fields.Get ("filmStrip"), where + ", filmStrip");

            for (const auto& member : fields.Members ("sections"))
            {
                const auto sectionName = member.name.toString();
                const auto sectionWhere = where + ", section " + quoted (sectionName);
                for (const auto& existing : sections)
                    if (existing.name == sectionName)
                        fail (sectionWhere + ": given twice (the film strip makes the state sections)");
                CheckSectionName (kind, sectionName, sectionWhere);

                // An empty object is refused as well, so every section that goes on has at least
                // one picture.
                auto* entries = member.value.getDynamicObject();
                if (entries == nullptr || entries->getProperties().isEmpty())
                    fail (sectionWhere + ": must be an object of pictures by state");

                Section section { sectionName, {} };
                for (const auto& entry : entries->getProperties())
                {
                    const auto entryName = entry.name.toString();
                    // The conditional yields a temporary list, which the reference keeps alive for
                    // the rest of the loop body.
                    const auto& allowed = kind == moduleKind ? juce::StringArray { backdropEntry } : stateNames;
                    if (! allowed.contains (entryName))
                        fail (sectionWhere + ": unknown state " + quoted (entryName) + " (use "
                              + allowed.joinIntoString (", ") + ")");
                    // Only reads the description; drawing waits until every section of the skin
                    // has been checked.
                    section.entries.push_back ({ entryName, readPicture (entry.value, sectionWhere + ", " + entryName) });
                }
                sections.push_back (std::move (section));
            }

            const auto hasSection = [&sections] (const juce::String& sectionName)
            {
                return std::any_of (sections.begin(), sections.end(),
                                    [&sectionName] (const Section& s) { return s.name == sectionName; });
            };
            // For example "state2-low-quality" requires a "state2", whether written by hand or
            // made by the film strip.
            for (const auto& section : sections)
                if (section.name.endsWith (lowQualitySuffix) && ! hasSection (section.name.dropLastCharacters (lowQualitySuffix.length())))
                    fail (where + ": section " + quoted (section.name) + " has no full-quality section");
            CheckNumbering (kind, sections, where);

            // The type is tested because a number or text would also convert to a boolean. A
            // missing key is void and therefore reads as false.
            if (fields.Has ("lowQuality") && ! fields.Get ("lowQuality").isBool())
                fail (where + ": \"lowQuality\" must be true or false");
            if ((bool) fields.Get ("lowQuality"))
                sections = WithLowQualitySets (std::move (sections), where);

            juce::ValueTree skin ("skin");
            // The same key gives both the "ID" inside the skin and the id of the resource that
            // holds it, so the two agree.
            const auto skinKey = "skin:" + name;
            skin.setProperty ("ID", NameBasedId::ForResource (skinKey), nullptr);
            skin.setProperty ("Name", name, nullptr);
            skin.setProperty ("defaultSize", size[0].toString() + "," + size[1].toString(), nullptr);
            // Free properties are copied with the type they have in JSON. The four refused names
            // are those the packer writes itself; letting them through could overwrite the values
            // set just above.
            for (const auto& property : fields.Members ("properties"))
            {
                if (juce::StringArray { "ID", "Name", "defaultSize", "Sections" }.contains (property.name.toString()))
                    fail (where + ": the property " + quoted (property.name.toString()) + " is set by the packer");
                if (property.value.isObject() || property.value.isArray())
                    fail (where + ": the property " + quoted (property.name.toString()) + " must be a text, number or boolean");
                skin.setProperty (property.name, property.value, nullptr);
            }

            juce::ValueTree sectionTrees ("Sections");
            for (const auto& section : sections)
            {
                juce::ValueTree sectionTree (section.name);
                for (const auto& [entryName, source] : section.entries)
                {
                    juce::ValueTree entry (entryName);
                    // The pictures are drawn and stored here, ahead of the skin itself. Entries
                    // asking for the same picture receive the same id.
                    entry.setProperty ("ID", AddPicture (source, NeedsBitmap (kind, section.name, entryName), skinValues), nullptr);
                    entry.setProperty ("Type", "image", nullptr);
                    sectionTree.appendChild (entry, nullptr);
                }
                sectionTrees.appendChild (sectionTree, nullptr);
            }
            // Passing sections after the twins were added means that a settings section cannot
            // take the name of a generated twin either.
            for (auto& propertySection : MakePropertySections (fields, sections, where))
                sectionTrees.appendChild (propertySection, nullptr);
            skin.appendChild (sectionTrees, nullptr);

            juce::MemoryOutputStream out;
            skin.writeToStream (out);
            // The skin is stored as a serialised tree of its own, and its lookup category is its
            // kind. The resource is added before the lookup entry, since its id is the value
            // looked up.
            AddLookup (kind, name, AddResource (skinKey, skinResource, out.getMemoryBlock()), where);
        }

        // Sections that hold settings rather than pictures (a needle meter's angles and
        // colour): each becomes one entry of the section's own name carrying the values.
        static std::vector<juce::ValueTree> MakePropertySections (const Fields& fields, const std::vector<Section>& pictureSections,
                                                                  const juce::String& where)
        {
            std::vector<juce::ValueTree> result;
            for (const auto& member : fields.Members ("sectionProperties"))
            {
                const auto sectionName = member.name.toString();
                const auto sectionWhere = where + ", sectionProperties " + quoted (sectionName);
                if (std::any_of (pictureSections.begin(), pictureSections.end(),
                                 [&sectionName] (const Section& s) { return s.name == sectionName; }))
                    fail (sectionWhere + ": also a section of pictures");
                auto* values = member.value.getDynamicObject();
                if (values == nullptr || values->getProperties().isEmpty())
                    fail (sectionWhere + ": must be an object of values");

                // The name is used twice: the section "needle" gets one child, also called
                // "needle", that carries the values as properties.
                juce::ValueTree entry (sectionName);
                for (const auto& value : values->getProperties())
                {
                    if (value.value.isObject() || value.value.isArray())
                        fail (sectionWhere + ": " + quoted (value.name.toString()) + " must be a text, number or boolean");
                    // Numbers and booleans keep their JSON type instead of becoming text.
                    entry.setProperty (value.name, value.value, nullptr);
                }
                juce::ValueTree section (sectionName);
                section.appendChild (entry, nullptr);
                result.push_back (section);
            }
            return result;
        }

        // Adds, after each section without one, a "-low-quality" twin whose pictures are the
        // same SVG drawn at its own size: the host draws those at 100 % zoom and smaller.
        static std::vector<Section> WithLowQualitySets (std::vector<Section> sections, const juce::String& where)
        {
            std::vector<Section> result;
            for (auto& section : sections)
            {
                const auto twinName = section.name + lowQualitySuffix;
                const bool needsTwin = ! section.name.endsWith (lowQualitySuffix)
                                    && std::none_of (sections.begin(), sections.end(),
                                                     [&twinName] (const Section& s) { return s.name == twinName; });
                // Stays empty when no twin is wanted or the section has only hit-test and mask
                // pictures, and an empty twin is not added.
                Section twin { twinName, {} };
                for (const auto& [entryName, source] : section.entries)
                {
                    if (! needsTwin || entryName == "hitTest" || entryName == "mask")
                        continue;
                    // A PNG cannot be redrawn at another size, so its low-quality version has to
                    // be given by hand.
                    if (! source.file.endsWithIgnoreCase (".svg"))
                        fail (where + ": section " + quoted (section.name) + " cannot make its low-quality picture from "
                              + source.file + "; give section " + quoted (twinName));
                    // Scale 1 replaces the picture's own: a "normal" drawn at 2 gets a twin drawn
                    // at 1. If the original is already drawn at 1, as film strip frames are by
                    // default, both have the same key and share one stored picture.
                    twin.entries.push_back ({ entryName, { source.file, source.values, 1.0, source.where + " (low quality)" } });
                }
                result.push_back (std::move (section));
                if (! twin.entries.empty())
                    result.push_back (std::move (twin));
            }
            return result;
        }

        // Stores a picture that belongs to no skin. It is looked up under "image" unless the
        // manifest names another category.
        void AddImage (const juce::var& value, const juce::String& place)
        {
            const Fields fields (value, place, { "name", "picture", "gif", "category" });
            const auto name = fields.Text ("name");
            const auto where = "image " + quoted (name);
            const auto category = fields.Has ("category") ? fields.Text ("category") : juce::String ("image");
            // The two answers are equal when both keys are given or neither is, and both cases are
            // refused.
            if (fields.Has ("gif") == fields.Has ("picture"))
                fail (where + ": give either \"picture\" or \"gif\"");
            // No bitmap is demanded and there are no skin values, so an SVG stays SVG unless it
            // has a scale, and its placeholders can only be filled from its own "vars".
            const auto id = fields.Has ("gif") ? AddGif (fields.Get ("gif"), where + ", gif")
                                               : AddPicture (readPicture (fields.Get ("picture"), where), false, {});
            AddLookup (category, name, id, where);
        }

        // An animated GIF whose frames are an SVG drawn with its placeholders moving in equal
        // steps, as a film strip's frames are; a tenth of a second a frame.
        juce::String AddGif (const juce::var& value, const juce::String& where)
        {
            // The whole description, written as one line of JSON, serves as the key. Two images
            // with the same description therefore share one GIF.
            const auto key = "gif:" + juce::JSON::toString (value, true);
            if (idsByKey.count (key) != 0)
                return idsByKey[key];

            juce::Array<juce::Image> pictures;
            // The strip's section names are ignored here; only the one picture in each section is
            // used.
            for (const auto& section : MakeFilmStrip (value, where))
            {
                const auto& source = section.entries.front().second;
                try
                {
                    const auto text = ReadFile (source.file, where).toString();
                    const SvgArt::Picture picture (SvgArt::FillPlaceholders (text, source.values), fonts);
                    // The frame goes through PNG bytes and back to obtain a juce::Image for the
                    // palette and the writer.
                    const auto png = picture.RenderPng ((float) source.scale);
                    pictures.add (juce::PNGImageFormat::loadFrom (png.getData(), png.getSize()));
                }
                catch (const SvgArt::Error& error)
                {
                    fail (source.where + ": " + error.message);
                }
            }

            // There are at least two frames, so the first one exists; it sets the size of the GIF.
            // The palette is made from all frames together, before any of them is written.
            GifWriter gif (pictures.getFirst().getWidth(), pictures.getFirst().getHeight(), GifWriter::PaletteFor (pictures));
            // GIF delays are counted in hundredths of a second, so 10 is a tenth of a second.
            for (const auto& picture : pictures)
                gif.AddPicture (picture, 10);
            return AddResource (key, imageResource, gif.Finish());
        }

        // Only the extension is checked; the bytes are stored unchanged and not decoded. A
        // repeated name is refused by AddLookup.
        void AddSound (const juce::var& value, const juce::String& place)
        {
            const Fields fields (value, place, { "name", "file" });
            const auto name = fields.Text ("name");
            const auto where = "sound " + quoted (name);
            const auto file = fields.Text ("file");
            const auto extension = file.fromLastOccurrenceOf (".", false, false).toLowerCase();
            if (! juce::StringArray { "wav", "aif", "aiff", "flac", "ogg" }.contains (extension))
                fail (where + ": sounds are .wav, .aif, .aiff, .flac or .ogg files");
            AddLookup ("audio", name, AddResource ("audio:" + name, audioResource, ReadFile (file, where)), where);
        }

        // Returns an "info" tree with two children: the theme names, and for each control the skin
        // it wears in each theme. Skins are referred to by name, not by id.
        juce::ValueTree MakeThemeInfo (const juce::var& value)
        {
            const Fields fields (value, "themes", { "names", "default", "controls" });

            // Names are compared with case, and their order in the manifest decides their numbers
            // below.
            juce::StringArray names;
            for (const auto& name : fields.List ("names"))
            {
                if (! name.isString() || name.toString().isEmpty())
                    fail ("themes: every theme name must be a non-empty text");
                if (names.contains (name.toString()))
                    fail ("themes: the theme " + quoted (name.toString()) + " is named twice");
                names.add (name.toString());
            }
            if (names.isEmpty())
                fail ("themes: \"names\" must list at least one theme");
            const auto defaultTheme = fields.Text ("default");
            if (! names.contains (defaultTheme))
                fail ("themes: the default theme " + quoted (defaultTheme) + " is not among the names");

            // The names "Light" and "Dark" become name0 and name1, with the default theme kept by
            // name under "default_theme".
            juce::ValueTree themeNames ("themeNames");
            for (int i = 0; i < names.size(); ++i)
                themeNames.setProperty ("name" + juce::String (i), names[i], nullptr);
            themeNames.setProperty ("default_theme", defaultTheme, nullptr);

            juce::ValueTree controlThemes ("controlThemes");
            for (const auto& control : fields.Members ("controls"))
            {
                const auto controlName = control.name.toString();
                const auto where = "themes, control " + quoted (controlName);
                auto* skins = control.value.getDynamicObject();
                if (skins == nullptr)
                    fail (where + ": must be an object of skin names by theme");

                // One property per theme, from theme name to skin name. A control need not mention
                // every theme.
                juce::ValueTree controlTree (controlName);
                juce::String controlKind;
                for (const auto& themeSkin : skins->getProperties())
                {
                    const auto theme = themeSkin.name.toString();
                    const auto skin = themeSkin.value.toString();
                    if (! names.contains (theme))
                        fail (where + ": " + quoted (theme) + " is not a theme name");
                    // Must come before skinKinds is indexed below, because indexing a std::map
                    // with an unknown name would add it with an empty kind.
                    if (skinKinds.count (skin) == 0)
                        fail (where + ": there is no skin " + quoted (skin));

                    // The panel is named "_MODULE_"; any other control keeps one kind of skin,
                    // because the host looks its skins up in the category of its own kind.
                    const auto& kind = skinKinds[skin];
                    // Fails when exactly one side is true: a knob skin on "_MODULE_", or a module
                    // skin on any other control.
                    if ((controlName == "_MODULE_") != (kind == moduleKind))
                        fail (where + ": skin " + quoted (skin) + " is a " + kind + " skin; the panel \"_MODULE_\" and only the panel takes module skins");
                    // controlKind is empty for the first theme, whose skin sets the kind that the
                    // control's other themes must match.
                    if (controlKind.isNotEmpty() && kind != controlKind)
                        fail (where + ": mixes " + controlKind + " and " + kind + " skins");
                    controlKind = kind;
                    controlTree.setProperty (theme, skin, nullptr);
                }
                controlThemes.appendChild (controlTree, nullptr);
            }

            juce::ValueTree info ("info");
            info.appendChild (themeNames, nullptr);
            info.appendChild (controlThemes, nullptr);
            return info;
        }

        const juce::File folder;
        // Each child holds an id, a type and the bytes. Pack hangs this tree under the root before
        // it is filled.
        juce::ValueTree resources { "resources" };
        // One child per category, whose properties map names to resource ids; it is shared with
        // the root in the same way.
        juce::ValueTree lookup { "resourceLookup" };
        // Every resource added so far, by key. Pictures and GIFs ask it before adding, which is
        // what stores repeated ones once.
        std::map<juce::String, juce::String> idsByKey;
        // Skin name to kind, filled by AddSkin and read by MakeThemeInfo to check the controls.
        std::map<juce::String, juce::String> skinKinds;
        // Typefaces by lower-case name, handed to every SVG picture that is drawn. Pictures drawn
        // before a font is added would not find it here.
        SvgArt::Fonts fonts;
    };
}

// Reports manifest and packing errors through the Result instead of letting PackError out. When
// error is set, the file is empty, though inputs and manifest may already be filled.
ResourcePacker::Result ResourcePacker::Pack (const juce::File& folder)
{
    Result result;
    const auto manifestFile = folder.getChildFile (manifestFileName);
    if (! manifestFile.existsAsFile())
    {
        result.error = manifestFile.getFullPathName() + ": no such file";
        return result;
    }
    // Listed before parsing, so a manifest with broken JSON still appears among the inputs.
    result.inputs.add (manifestFile.getFullPathName());

    // The parsed manifest is kept in the result, where it also stays alive for the Fields objects
    // that point into it.
    const auto parsed = juce::JSON::parse (manifestFile.loadFileAsString(), result.manifest);
    if (parsed.failed())
    {
        result.error = manifestFile.getFullPathName() + ": " + parsed.getErrorMessage();
        return result;
    }

    // Created outside the try block so that its inputs can still be collected after a failure.
    Packer packer (folder);
    try
    {
        result.file = packer.Pack (result.manifest);
    }
    catch (const PackError& error)
    {
        result.error = manifestFile.getFullPathName() + ": " + error.message;
        result.file.reset();
    }
    // Done on success and failure alike: after an error the list holds the files read up to that
    // point.
    result.inputs.addArray (packer.inputs);
    return result;
}
