// The OpenGL backend's part in the font textures, apart from the rest of the version adapter: only
// the window links the backend, and a test that needs neither links none of this.
#include "fassung/imgui_fassung.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>

void backend_schrifttextur_neu()
{
#if IMGUI_VERSION_NUM < 19200
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
#endif
}

#if IMGUI_VERSION_NUM >= 19200
namespace
{

// The atlas holds coverage only, one byte a pixel (fassung/schriften.cpp asks for that): the
// texture takes it as one red channel, read as white with the coverage as alpha, a quarter of the
// backend's RGBA texture, which takes RGBA only. As the backend does it, with its filter and edges.
void deckung_hochladen(ImTextureData& textur)
{
    GLint vorher = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &vorher);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (textur.Status == ImTextureStatus_WantCreate)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint weiss_mit_deckung[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, weiss_mit_deckung);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, textur.Width, textur.Height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     textur.GetPixels());
        textur.SetTexID(textur_id(name));
    }
    else
    {
        // Only parts never used before are written.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textur_name(textur.TexID)));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, textur.Width);
        for (const ImTextureRect& r : textur.Updates)
        {
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RED, GL_UNSIGNED_BYTE,
                            textur.GetPixelsAt(r.x, r.y));
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(vorher));
    textur.SetStatus(ImTextureStatus_OK);
}

} // namespace
#endif

bool backend_texturen_nachfuehren(const ImDrawData& daten)
{
#if IMGUI_VERSION_NUM >= 19200
    bool geaendert = false;
    if (daten.Textures != nullptr)
    {
        for (ImTextureData* textur : *daten.Textures)
        {
            if (textur->Status == ImTextureStatus_WantCreate || textur->Status == ImTextureStatus_WantUpdates)
            {
                if (textur->Format == ImTextureFormat_Alpha8)
                {
                    deckung_hochladen(*textur);
                }
                else
                {
                    ImGui_ImplOpenGL3_UpdateTexture(textur);
                }
                geaendert = true;
            }
            else if (textur->Status == ImTextureStatus_WantDestroy)
            {
                // Destroyed once no frame draws with it any more; its pixels change nothing shown.
                ImGui_ImplOpenGL3_UpdateTexture(textur);
            }
        }
    }
    return geaendert;
#else
    (void)daten;
    return false;
#endif
}
