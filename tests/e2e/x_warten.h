// Waiting on GLFW's own X connection, kept apart from the tests: Xlib's macros (None, Bool,
// Status) collide with GoogleTest's names.
#pragma once

// Blocks until a mouse button release has reached GLFW's connection to the X server, without
// taking it out of the queue: the next glfwPollEvents() handles it.
void warte_auf_losgelassenen_knopf();
