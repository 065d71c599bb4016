// Undo steps the module defines: recorded after the module's own edit, undone and redone
// through the instance's undo manager, with the module's blocks kept as the step's own copies.
#include "support/ModuleFixture.h"
#include "controls/undo/ModuleUndo.h"
#include "editor/GuiManager.h"
#include <string>

namespace
{
    // A module that records what the undo steps hand back; blocks are read as text.
    class UndoRecorder final : public InstrumentModule
    {
    public:
        // The strings are copies made during the call, so they stay readable after the step's
        // memory is gone. The data pointer is kept just to compare addresses and null, and must
        // not be read later.
        struct Call
        {
            std::string id;
            double value;
            const void* data;
            std::string text;
        };

        void Initialize() override {}
        void Shutdown() override {}
        int HandleEvent (ModuleControl*, int, double, int, int, int, const void*) override { return 0; }
        const char* GetValueText (ModuleControl*) override { return nullptr; }
        const void* GetState (int* size) override { *size = 0; return nullptr; }
        void SetState (const void*, int) override {}
        void ProcessSample() override {}

        void ApplyUndoState (const char* id, double value, const void* data) override
        {
            // Reads the block up to its terminating zero, so a test has to count that zero in the
            // size it gives. A null block and an empty one both give empty text, and the pointer
            // tells them apart.
            calls.push_back ({ id, value, data, data != nullptr ? std::string (static_cast<const char*> (data)) : std::string() });
        }

        std::vector<Call> calls;
    };

    // Adds a step as the module's undo slots do: a new transaction named by the module, then the step.
    bool AddStep (juce::UndoManager& undoManager, const juce::String& name, ModuleUndo* step)
    {
        // Without a new transaction JUCE would join the step to the previous one, and a single
        // undo would revert both.
        undoManager.beginNewTransaction (name);
        // The undo manager takes ownership of the step and calls its perform() straight away.
        return undoManager.perform (step);
    }
}

class ModuleUndoTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // Undo() reaches the undo manager through this core, so it works only between SetUp and
        // TearDown.
        core = std::make_unique<PSCore> (nullptr);
        core->Module = &module;
    }

    void TearDown() override
    {
        // The module is a member of the fixture, so it is detached before the core is destroyed.
        core->Module = nullptr;
        core.reset();
        ModuleFixture::TearDown();
    }

    juce::UndoManager& Undo() { return core->Gui->GetUndoManager(); }

    ScopedShellLog shellLog;
    UndoRecorder module;
    std::unique_ptr<PSCore> core;
};

TEST_F (ModuleUndoTest, AddingAValueStepLeavesTheModuleAloneThenUndoAndRedoApplyIt)
{
    // The value for undo comes first, then the one for redo: 0.25 returns on undo and 0.75 on
    // redo.
    ASSERT_TRUE (AddStep (Undo(), "Transpose", new ModuleUndo (*core, "transpose", 0.25, 0.75)));
    // perform() has already run once here. The step swallows that first run because the module
    // made the edit itself.
    EXPECT_TRUE (module.calls.empty());
    EXPECT_EQ (Undo().getUndoDescription(), "Transpose");
    EXPECT_FALSE (Undo().canRedo());

    ASSERT_TRUE (Undo().undo());
    ASSERT_EQ (module.calls.size(), 1u);
    EXPECT_EQ (module.calls[0].id, "transpose");
    EXPECT_EQ (module.calls[0].value, 0.25);
    EXPECT_EQ (module.calls[0].data, nullptr);
    EXPECT_EQ (Undo().getRedoDescription(), "Transpose");

    ASSERT_TRUE (Undo().redo());
    ASSERT_EQ (module.calls.size(), 2u);
    EXPECT_EQ (module.calls[1].id, "transpose");
    EXPECT_EQ (module.calls[1].value, 0.75);
    EXPECT_EQ (module.calls[1].data, nullptr);

    // Every later round trip does the work again.
    Undo().undo();
    // The skip covers just the perform at adding time. A step that skipped again would leave this
    // redo without a call, and the count would stop at three.
    Undo().redo();
    ASSERT_EQ (module.calls.size(), 4u);
    EXPECT_EQ (module.calls[2].value, 0.25);
    EXPECT_EQ (module.calls[3].value, 0.75);
}

TEST_F (ModuleUndoTest, EachStepIsItsOwnTransactionUnderTheModulesName)
{
    AddStep (Undo(), "Draw Wave", new ModuleUndo (*core, "wave", 1.0, 2.0));
    AddStep (Undo(), "Clear Wave", new ModuleUndo (*core, "clear", 3.0, 4.0));
    // JUCE lists the newest transaction first, which is also the order in which the undos below
    // reach the module.
    EXPECT_EQ (Undo().getUndoDescriptions(), juce::StringArray ({ "Clear Wave", "Draw Wave" }));

    Undo().undo();
    EXPECT_EQ (Undo().getUndoDescription(), "Draw Wave");
    EXPECT_EQ (Undo().getRedoDescription(), "Clear Wave");
    Undo().undo();
    ASSERT_EQ (module.calls.size(), 2u);
    EXPECT_EQ (module.calls[0].id, "clear");
    EXPECT_EQ (module.calls[0].value, 3.0);
    EXPECT_EQ (module.calls[1].id, "wave");
    EXPECT_EQ (module.calls[1].value, 1.0);
}

TEST_F (ModuleUndoTest, BlocksAreTheStepsOwnCopies)
{
    char undoBlock[] = "before";
    char redoBlock[] = "after!";
    // sizeof counts the terminating zero, so 7 bytes are handed over for each of the two
    // six-letter texts.
    AddStep (Undo(), "Edit Table", new ModuleUndo (*core, "table", undoBlock, (int) sizeof (undoBlock),
                                                   redoBlock, (int) sizeof (redoBlock)));

    // The module reuses its memory at once.
    std::strcpy (undoBlock, "XXXXX");
    // Both buffers are overwritten before the first undo. A step that had kept the pointers would
    // hand back the X and Y texts.
    std::strcpy (redoBlock, "YYYYY");

    Undo().undo();
    Undo().redo();
    ASSERT_EQ (module.calls.size(), 2u);
    EXPECT_EQ (module.calls[0].text, "before");
    // A step made from blocks carries no number, so the module gets 0.0 as its value.
    EXPECT_EQ (module.calls[0].value, 0.0);
    EXPECT_NE (module.calls[0].data, static_cast<const void*> (undoBlock));
    EXPECT_EQ (module.calls[1].text, "after!");
    EXPECT_EQ (module.calls[1].value, 0.0);
    EXPECT_NE (module.calls[1].data, static_cast<const void*> (redoBlock));
    EXPECT_NE (module.calls[0].data, module.calls[1].data);
}

TEST_F (ModuleUndoTest, AMissingBlockIsPassedAsNull)
{
    struct Row { const char* undoBlock; const char* redoBlock; };
    for (const auto& row : { Row { nullptr, "redo" }, Row { "undo", nullptr }, Row { nullptr, nullptr } })
    {
        module.calls.clear();
        // Text is measured with its terminating zero, so "redo" gives 5, while a null block goes
        // in with size 0.
        const auto size = [] (const char* block) { return block != nullptr ? (int) std::strlen (block) + 1 : 0; };
        AddStep (Undo(), "Step", new ModuleUndo (*core, "step", row.undoBlock, size (row.undoBlock),
                                                 row.redoBlock, size (row.redoBlock)));
        Undo().undo();
        Undo().redo();
        ASSERT_EQ (module.calls.size(), 2u);
        // Text alone could not show this, as the recorder turns null into an empty string.
        EXPECT_EQ (module.calls[0].data == nullptr, row.undoBlock == nullptr);
        EXPECT_EQ (module.calls[0].text, row.undoBlock != nullptr ? row.undoBlock : "");
        EXPECT_EQ (module.calls[0].value, 0.0);
        EXPECT_EQ (module.calls[1].data == nullptr, row.redoBlock == nullptr);
        EXPECT_EQ (module.calls[1].text, row.redoBlock != nullptr ? row.redoBlock : "");
    }
}

TEST_F (ModuleUndoTest, WithoutAModuleTheStepsDoNothingAndTheHistoryGoesOn)
{
    AddStep (Undo(), "Transpose", new ModuleUndo (*core, "transpose", 0.25, 0.75));
    // Detached after the step was added, so the step has to look the module up through the core
    // when it runs.
    core->Module = nullptr;

    EXPECT_TRUE (Undo().undo());
    EXPECT_TRUE (Undo().redo());
    // JUCE's undo() and redo() return true even if an action fails, but a failure clears the
    // history. The description still being there shows that the step reported success without a
    // module.
    EXPECT_EQ (Undo().getUndoDescription(), "Transpose");

    core->Module = &module;
    EXPECT_TRUE (module.calls.empty());
    Undo().undo();
    ASSERT_EQ (module.calls.size(), 1u);
    EXPECT_EQ (module.calls[0].value, 0.25);
}

// The literal is split before the "e" because a hex escape takes in all hex digits that follow, so
// "\xdfe" would be read as one character.
TEST_F (ModuleUndoTest, TheModuleGetsItsOwnIdBytesBack)
{
    // The module's text is 8-bit; an id outside ASCII must come back unchanged for the
    // module to recognise it.
    const char id[] = "gr\xfc\xdf" "e";
    AddStep (Undo(), "Step", new ModuleUndo (*core, id, 1.0, 2.0));
    AddStep (Undo(), "Step", new ModuleUndo (*core, nullptr, 1.0, 2.0));
    Undo().undo();
    Undo().undo();
    ASSERT_EQ (module.calls.size(), 2u);
    // The step added last is undone first, so this is the one with the null id. It arrives as an
    // empty string, which the recorder can copy.
    EXPECT_EQ (module.calls[0].id, "");
    EXPECT_EQ (module.calls[1].id, id);
}

// 44 steps take 44 * 672 = 29568 units and a 45th would make 30240, so the oldest are dropped as
// new ones come in.
TEST_F (ModuleUndoTest, TheHistoryKeepsWhatTheDefaultLimitsAllow)
{
    // 672 units a step: 44 steps fit in 30000 units, and more than 30 steps are kept.
    for (int i = 0; i < 60; ++i)
        AddStep (Undo(), "Step " + juce::String (i), new ModuleUndo (*core, "step", (double) i, 0.0));

    int steps = 0;
    // undo() returns false once no transaction is left, which ends the count.
    while (Undo().undo())
        ++steps;
    EXPECT_EQ (steps, 44);
    ASSERT_FALSE (module.calls.empty());
    // The undo value is the step's index. Of 0 to 59 the last 44 remain, so the oldest one, undone
    // last, is 60 - 44 = 16.
    EXPECT_EQ (module.calls.back().value, 16.0);
}
