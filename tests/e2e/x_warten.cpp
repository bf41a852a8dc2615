/*
 * Blocks in XPeekIfEvent, which flushes pending requests and tests queued events first, until its
 * predicate matches a ButtonRelease.
 */
#include "x_warten.h"

#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

void warte_auf_losgelassenen_knopf()
{
    XEvent ereignis;
    XPeekIfEvent(
        glfwGetX11Display(), &ereignis,
        [](Display*, XEvent* e, XPointer) -> Bool { return e->type == ButtonRelease ? True : False; },
        nullptr);
}
