// The panel's patch sockets: two audio outputs (the synth's and its envelope's), an audio
// input and a multi-jack of modulation inputs that asks for another socket whenever all
// are taken. The shell shows them only where it offers cables. The module hears of every
// cable plugged in or pulled out and keeps count of the cables on each socket, which each
// socket's value text tells.
#pragma once

#include <memory>
#include <vector>

#include "PanelButtons.h"
#include "PSHost.h"

class PanelJacks
{
public:
    explicit PanelJacks (PSHost& shellHost) noexcept : host (shellHost) {}

    // Makes the sockets as direct controls of the panel, shown with the given layout.
    void Create (const char* layout);

    // The module's side of the cables (its slots 13, 14, 16 and 17).
    ModuleControl* CreateCable (int cableType);
    void DeleteCable (ModuleControl* cable);
    void JackConnected (ModuleControl* jack, ModuleControl* cable);
    void JackDisconnected (ModuleControl* jack, bool userEdit);

private:
    class Jack final : public ModuleJackControl
    {
    public:
        explicit Jack (const PanelPlace& where) noexcept { NamePanelControl (*this, where); }
        const char* GetValueText() override { return CountText (cables, text); }
        int cables = 0;
        char text[16] {};
    };

    class Cable final : public ModuleCableControl
    {
    };

    class MultiJack final : public ModuleMultiJackControl
    {
    public:
        MultiJack (PanelJacks& jacks, const PanelPlace& where) noexcept : owner (jacks) { NamePanelControl (*this, where); }
        int AddJackRequested() override { return owner.addSubJack(); }
        bool RemoveJackRequested (int) override { return true; }
        // The cables on all of its sockets.
        const char* GetValueText() override { return CountText (owner.cablesOnSubJacks(), text); }
        PanelJacks& owner;
        char text[16] {};
    };

    // "no cable", "1 cable", "2 cables"... written into the buffer.
    static const char* CountText (int count, char (&buffer)[16]) noexcept;
    Jack* findJack (ModuleControl* control) const noexcept;
    int addSubJack();
    int cablesOnSubJacks() const noexcept;

    PSHost& host;
    std::vector<std::unique_ptr<Jack>> jacks;
    std::vector<std::unique_ptr<Cable>> cables;
    std::unique_ptr<MultiJack> modulation;
    int modulationHandle = 0;
};
