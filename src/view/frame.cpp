#include "view/frame.h"

#include <imgui.h>

bool frame_bauen(Schriften& schriften, const std::function<void()>& beginnen,
                 const std::function<void()>& inhalt)
{
    for (int wiederholung = 0;; ++wiederholung)
    {
        beginnen();
        inhalt();
        ImGui::Render();
        if (!schriften.neu_bauen_noetig())
        {
            return true;
        }
        if (wiederholung == MAX_WIEDERHOLUNGEN)
        {
            return false;
        }
        // The draw data just built points into the old atlas; it is dropped, not shown.
        schriften.neu_bauen();
    }
}
