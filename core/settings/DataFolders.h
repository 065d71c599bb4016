// Where the shell keeps what it stores on its own, and how it makes the folders and files
// that hold a user's data private to that user. Everything platform-specific about the
// data folders lives here.
#pragma once

#include <juce_core/juce_core.h>

// The user's data root, or with `common` the root of data meant for every product of the
// maker; with `withMaker`, the maker's folder inside it. No trailing separator.
juce::String GetMakerDataFolder (bool common, bool withMaker);

// Makes the folder (and its parents) when missing, readable by the user only. True when
// the folder exists, belongs to the user and nobody else can write into it: a folder that
// someone else controls could swap the files we write for links to elsewhere.
bool CreatePrivateFolder (const juce::File& folder);

// Creates a new, empty file readable by the user only. False when the name is taken or
// the file cannot be made.
bool CreatePrivateFile (const juce::File& file);

// Leaves an existing file readable and writable by the user only.
void RestrictToOwner (const juce::File& file);
