/*
 * Queues button changes with the pointer position of that moment and replays them one per frame
 * into ImGui's input.
 */
#include "plattform/maus_ereignisse.h"

void MausEreignisse::knopf(int knopf, bool gedrueckt)
{
    // auf_frame_anwenden indexes unten_ with this number unchecked.
    if (knopf >= 0 && knopf < KNOEPFE)
    {
        wartend_.push_back({position_, knopf, gedrueckt});
    }
}

void MausEreignisse::auf_frame_anwenden(ImGuiIO& io)
{
    if (!wartend_.empty())
    {
        const Aenderung aenderung = wartend_.front();
        wartend_.pop_front();
        unten_[static_cast<std::size_t>(aenderung.knopf)] = aenderung.gedrueckt;
        // Still -FLT_MAX, hence invalid, if the click preceded any bewegt call.
        if (ImGui::IsMousePosValid(&aenderung.position))
        {
            io.MousePos = aenderung.position;
        }
    }
    for (std::size_t i = 0; i < unten_.size(); ++i)
    {
        io.MouseDown[i] = unten_[i];
    }
}
