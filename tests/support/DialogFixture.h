// An editor-like root component for the dialog frames to live in, with the program's
// look-and-feel and a reference on the dialog registry for the length of a test.
#pragma once

#include "support/LookAndFeelFixture.h"
#include "editor/dialogs/SafeBackground.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeDialogManager.h"

class DialogFixture : public LookAndFeelFixture
{
protected:
    DialogFixture()
    {
        SafeDialogManager::AddUser();
        root.setSize (800, 500);
        root.setVisible (true);
    }

    ~DialogFixture() override
    {
        SafeDialogManager::ReleaseUser();
    }

    static SafeDialogManager& Registry() { return *SafeDialogManager::GetInstance(); }

    // The dimming backdrop lying over the root, or null.
    static SafeBackground* BackdropOver (juce::Component& editorRoot)
    {
        for (auto* child : editorRoot.getChildren())
            if (auto* backdrop = dynamic_cast<SafeBackground*> (child))
                return backdrop;
        return nullptr;
    }

    // A content component of a size.
    struct Content : juce::Component
    {
        Content (int width, int height) { setSize (width, height); }
    };

    juce::Component root;
};
