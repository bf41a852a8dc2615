#include "view/tastatur.h"

namespace
{

bool unten(const ImGuiIO& io, ImGuiKey taste)
{
    const int code = io.KeyMap[taste];
    return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)) && io.KeysDown[code];
}

} // namespace

void tastatur_vor_frame(ImGuiIO& io)
{
    if ((io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) == 0)
    {
        return;
    }
    // Activate presses a button; Input, which ImGui gives Enter already, still turns a focused
    // slider into its text field. An active text field takes Enter before either counts.
    // EndFrame() clears the navigation inputs, so a key that is up counts for nothing.
    if (unten(io, ImGuiKey_Enter) || unten(io, ImGuiKey_KeyPadEnter))
    {
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
        io.NavInputs[ImGuiNavInput_Input] = 1.0f;
    }
}
