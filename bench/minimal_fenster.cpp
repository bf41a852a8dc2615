// The yardstick for the program's start-up: the least a GLFW + Dear ImGui window does before it
// shows something drawn. Same OpenGL context as the program (3.3 core, vsync, no multisampling,
// depth or stencil), the same first size, ImGui's own built-in font, one button. It renders
// every frame, as Dear ImGui's examples do. bench/fenster_messen.py starts it beside the program.
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

int main()
{
    // Window and context, as the program asks for them.
    if (glfwInit() == GLFW_FALSE)
    {
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* fenster = glfwCreateWindow(890, 585, "Minimal", nullptr, nullptr);
    if (fenster == nullptr)
    {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(fenster);
    glfwSwapInterval(1);

    // Dear ImGui with its default font.
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui_ImplGlfw_InitForOpenGL(fenster, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    // Every frame: a window over the whole display with one button in the board's light blue,
    // which is what the measuring script looks for on the screen.
    while (glfwWindowShouldClose(fenster) == GLFW_FALSE)
    {
        glfwPollEvents();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("minimal", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1.0f));
        ImGui::Button("Knopf", ImVec2(600, 60));
        ImGui::PopStyleColor();
        ImGui::End();
        ImGui::Render();

        int breite = 0;
        int hoehe = 0;
        glfwGetFramebufferSize(fenster, &breite, &hoehe);
        glViewport(0, 0, breite, hoehe);
        glClearColor(0.03f, 0.03f, 0.03f, 0.7f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(fenster);
    }

    // Clean-up.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(fenster);
    glfwTerminate();
    return 0;
}
