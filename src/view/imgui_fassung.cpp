#include "view/imgui_fassung.h"

// What ImGui keeps of its input between frames is known only to its context.
#include <imgui_internal.h>

void enter_wie_leertaste(ImGuiIO& io)
{
#if IMGUI_VERSION_NUM < 18700
    if ((io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) == 0)
    {
        return;
    }
    // 1.86 gives Enter to text fields only. Activate presses a button; Input, which ImGui gives
    // Enter already, still turns a focused slider into its text field. An active text field
    // takes Enter before either counts. EndFrame() clears the navigation inputs, so a key that
    // is up counts for nothing.
    const auto unten = [&io](ImGuiKey taste)
    {
        const int code = io.KeyMap[taste];
        return code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)) && io.KeysDown[code];
    };
    if (unten(ImGuiKey_Enter) || unten(TASTE_ZIFFERNBLOCK_ENTER))
    {
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
        io.NavInputs[ImGuiNavInput_Input] = 1.0f;
    }
#else
    (void)io;
#endif
}

bool imgui_eingaben_wartend()
{
#if IMGUI_VERSION_NUM >= 18700
    return ImGui::GetCurrentContext()->InputEventsQueue.Size > 0;
#else
    return false;
#endif
}
