/*
 * Creates and deletes the OpenGL textures behind ImGui images. anlegen enters each new texture in
 * lebendig_ under its OpenGL name; freigeben and the destructor delete only what that map holds.
 */
#include "plattform/gl_texturen.h"

#include "fassung/imgui_fassung.h"

#include <GL/gl.h>

#include <cstdint>

namespace
{

// ImGui's OpenGL3 backend takes the OpenGL texture name as its ImTextureID.
ImTextureID als_id(GLuint textur)
{
    return textur_id(textur);
}

GLuint als_gl(ImTextureID textur)
{
    return static_cast<GLuint>(textur_name(textur));
}

} // namespace

GlTexturen::~GlTexturen()
{
    for (const auto& [textur, name] : lebendig_)
    {
        glDeleteTextures(1, &textur);
    }
}

ImTextureID GlTexturen::anlegen(const std::string& name, int breite, int hoehe, const unsigned char* rgba)
{
    // The caller's 2D binding is remembered here and restored after the upload, so creating a
    // texture mid-frame doesn't disturb it.
    GLint vorher = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &vorher);

    GLuint textur = 0;
    glGenTextures(1, &textur);
    glBindTexture(GL_TEXTURE_2D, textur);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                    0);                    // one level: the texture is complete without mipmaps
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // rows of RGBA pixels are always 4-aligned
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, breite, hoehe, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(vorher));

    // A new name starts at 0; registered, freed and registered again, it stands at 2.
    ++angelegt_[name];
    lebendig_[textur] = name;
    return als_id(textur);
}

void GlTexturen::freigeben(ImTextureID textur)
{
    const auto eintrag = lebendig_.find(als_gl(textur));
    // Also catches a second release of the same handle, since the first erased its entry.
    if (eintrag == lebendig_.end())
    {
        return;
    }
    // The pointer leads into the map's node, so deletion must precede erase.
    glDeleteTextures(1, &eintrag->first);
    lebendig_.erase(eintrag);
}
