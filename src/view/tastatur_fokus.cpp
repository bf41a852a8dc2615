#include "view/tastatur_fokus.h"

#include "fassung/imgui_fassung.h"

// Which window and item have the keyboard focus is known only to ImGui's context.
#include <imgui_internal.h>

#include <utility>

namespace
{

ImGuiContext& kontext()
{
    return *ImGui::GetCurrentContext();
}

// The keyboard is in use: the focused item shows its frame, and the pointer's hover waits for
// the pointer's next move.
void tastatur_sichtbar()
{
    setze_fokus_sichtbar(true);
    setze_hover_wartet(true);
}

bool menue_offen()
{
    return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
}

} // namespace

void TastaturFokus::frame_beginnen(bool dialog_offen, bool fenster_fokus)
{
    ImGuiContext& g = kontext();
    const ImGuiIO& io = ImGui::GetIO();

    // Alt pressed and let go with no other key between, or F10 alone.
    const bool alt = io.KeyAlt;
    if (alt && !alt_unten_)
    {
        alt_allein_ = true;
    }
    if ((alt && andere_taste_als_alt_gedrueckt()) || !fenster_fokus)
    {
        alt_allein_ = false;
    }
    const bool alt_getippt = !alt && alt_unten_ && alt_allein_;
    alt_unten_ = alt;
    const bool f10 = ist_gedrueckt(TASTE_F10) && !io.KeyCtrl && !io.KeyShift && !io.KeyAlt;
    const bool frei = !dialog_offen && !menue_offen() && g.ActiveId == 0 && g.NavWindowingTarget == nullptr;
    datei_oeffnen_ = frei && (alt_getippt || f10);
    if (datei_oeffnen_)
    {
        fokus_merken();
    }

    // Tab and Shift+Tab: ImGui's own would move within the focused window (and on 1.86 only
    // through its text fields, turning the zoom slider into one); here they go from part to part.
    const bool tab = ist_gedrueckt(ImGuiKey_Tab) && !io.KeyCtrl && !io.KeyAlt;
    if (!tab || !frei)
    {
        return;
    }
    // ImGui's own request for the Tab: tabbing is a move request in both versions.
    if (g.NavMoveSubmitted)
    {
        ImGui::NavMoveRequestCancel();
    }
    g.NavInitRequest = false;
    int teil = teil_mit_fokus();
    // Where the focus shows nothing yet, the first Tab shows it in its part, or on the board.
    const bool sichtbar = teil >= 0 && g.NavId != 0 && fokus_sichtbar();
    if (teil < 0)
    {
        teil = 1;
    }
    else if (sichtbar)
    {
        teil = (teil + (io.KeyShift ? 2 : 1)) % 3;
    }
    fokus_in(ImGui::FindWindowByID(teile_[teil]));
}

int TastaturFokus::menue_oeffnen(int offen, int anzahl)
{
    ImGuiContext& g = kontext();
    int menue = -1;
    if (datei_oeffnen_)
    {
        menue = 0;
    }
    else if (offen >= 0 && g.NavWindow != nullptr && (g.NavWindow->Flags & ImGuiWindowFlags_ChildMenu) != 0 &&
             g.ActiveId == 0)
    {
        // In the open menu the arrows across go to the neighbouring menu, round the bar.
        const bool rechts = ist_gedrueckt(ImGuiKey_RightArrow);
        const bool links = ist_gedrueckt(ImGuiKey_LeftArrow);
        if (rechts != links)
        {
            ImGui::NavMoveRequestCancel();
            menue = (offen + (rechts ? 1 : anzahl - 1)) % anzahl;
        }
    }
    if (menue >= 0)
    {
        tastatur_sichtbar();
    }
    return menue;
}

void TastaturFokus::brett_ist(ImGuiID fenster)
{
    teile_[1] = fenster;
    ImGuiContext& g = kontext();
    ImGuiWindow* brett = ImGui::FindWindowByID(fenster);
    // The board's scroll area as a whole is no place for the focus (ImGui puts it there on Escape
    // in the board, or on Ctrl+Tab to a panel that was never entered): it goes into the area,
    // onto the square it had there.
    if (brett != nullptr && g.NavWindow == brett->ParentWindow && g.NavId == brett->ChildId &&
        g.NavLayer == ImGuiNavLayer_Main)
    {
        ImGui::FocusWindow(brett);
    }
    if (!brett_gesehen_)
    {
        // At the start the focus is on the board's scroll area, so that the first arrow lands on
        // the first cell's first square rather than on the area as a whole.
        brett_gesehen_ = true;
        if (brett != nullptr && (g.NavWindow == nullptr || g.NavWindow == brett->RootWindow))
        {
            ImGui::FocusWindow(brett);
        }
    }
}

int TastaturFokus::teil_mit_fokus() const
{
    const ImGuiWindow* fenster = kontext().NavWindow;
    if (fenster == nullptr)
    {
        return -1;
    }
    for (int i = 0; i < 3; ++i)
    {
        const ImGuiWindow* teil = ImGui::FindWindowByID(teile_[i]);
        if (teil != nullptr && (fenster == teil || fenster->RootWindow == teil->RootWindow))
        {
            return i;
        }
    }
    return -1;
}

void TastaturFokus::fokus_in(ImGuiWindow* fenster)
{
    if (fenster == nullptr)
    {
        return;
    }
    ImGui::FocusWindow(fenster);
    if (fenster->NavLastIds[ImGuiNavLayer_Main] == 0)
    {
        // Its first item, from the items it lays out in this frame.
        ImGui::NavInitWindow(fenster, true);
        kontext().NavInitRequestFromMove = true;
    }
    tastatur_sichtbar();
}

void TastaturFokus::fokus_merken()
{
    const int teil = teil_mit_fokus();
    if (zurueck_ || teil < 0)
    {
        return;
    }
    const ImGuiContext& g = kontext();
    // The board's panel itself has no item of its own: its scroll area has them.
    const ImGuiID fenster = teil == 1 ? teile_[1] : g.NavWindow->ID;
    zurueck_ = Gemerkt{fenster, fokus_sichtbar() && g.NavId != 0};
}

void TastaturFokus::fokus_zurueck(bool dialog_offen)
{
    const bool dialog_zu = dialog_war_offen_ && !dialog_offen;
    dialog_war_offen_ = dialog_offen;
    // Between two menus (an arrow from one to the next) none is open for a frame.
    if (dialog_offen || menue_offen() || kontext().NavMoveForwardToNextFrame || (!zurueck_ && !dialog_zu))
    {
        return;
    }
    const std::optional<Gemerkt> gemerkt = std::exchange(zurueck_, std::nullopt);
    if (teil_mit_fokus() >= 0)
    {
        return; // a click has put it into a part, or it never left
    }
    // Where the menu bar or the closed dialog left it: back to where it was, or to the board
    // when the menu was opened with the pointer.
    ImGuiWindow* fenster = ImGui::FindWindowByID(gemerkt ? gemerkt->fenster : teile_[1]);
    if (fenster == nullptr)
    {
        return;
    }
    ImGui::FocusWindow(fenster);
    if (gemerkt && gemerkt->sichtbar)
    {
        tastatur_sichtbar();
    }
}
