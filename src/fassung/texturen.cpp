// The OpenGL backend's part in the font textures, apart from the rest of the version adapter: only
// the window links the backend, and a test that needs neither links none of this.
#include "fassung/imgui_fassung.h"

#include <backends/imgui_impl_opengl3.h>

void backend_schrifttextur_neu()
{
#if IMGUI_VERSION_NUM < 19200
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
#endif
}

bool backend_texturen_nachfuehren(const ImDrawData& daten)
{
#if IMGUI_VERSION_NUM >= 19200
    bool geaendert = false;
    if (daten.Textures != nullptr)
    {
        for (ImTextureData* textur : *daten.Textures)
        {
            if (textur->Status != ImTextureStatus_OK)
            {
                ImGui_ImplOpenGL3_UpdateTexture(textur);
                geaendert = true;
            }
        }
    }
    return geaendert;
#else
    (void)daten;
    return false;
#endif
}
