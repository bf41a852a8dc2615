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
    // As the platform's own queue counts on 1.86: presses, keys and characters. A new pointer
    // position, a wheel turn or the focus is taken whole by the next frame, which the event
    // wakes anyway; counted here, every move of the pointer would have asked for a second frame
    // and never been found inside the zone where it changes nothing.
    for (const ImGuiInputEvent& ereignis : ImGui::GetCurrentContext()->InputEventsQueue)
    {
        if (ereignis.Type == ImGuiInputEventType_MouseButton || ereignis.Type == ImGuiInputEventType_Key ||
            ereignis.Type == ImGuiInputEventType_Text)
        {
            return true;
        }
    }
    return false;
#else
    return false;
#endif
}

bool andere_taste_als_alt_gedrueckt()
{
#if IMGUI_VERSION_NUM >= 18700
    for (int taste = ImGuiKey_NamedKey_BEGIN; taste < ImGuiKey_NamedKey_END; ++taste)
    {
        const auto k = static_cast<ImGuiKey>(taste);
        if (k != ImGuiKey_LeftAlt && k != ImGuiKey_RightAlt && k != ImGuiKey_ReservedForModAlt &&
            ImGui::IsKeyPressed(k, false))
        {
            return true;
        }
    }
    return false;
#else
    // io.KeysDown at GLFW's key codes; Alt is GLFW_KEY_LEFT_ALT (342) and GLFW_KEY_RIGHT_ALT (346).
    const ImGuiIO& io = ImGui::GetIO();
    for (int code = 0; code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)); ++code)
    {
        if (code != 342 && code != 346 && io.KeysDown[code] && io.KeysDownDuration[code] == 0.0f)
        {
            return true;
        }
    }
    return false;
#endif
}
