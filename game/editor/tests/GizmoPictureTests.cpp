// The gizmo's handles drawn through the editor's Dear ImGui renderer and
// read back from the window.
#include "app/tests/ApplicationFixture.h"
#include "editor/Gizmo.h"
#include "editor/tests/GizmoTestScene.h"
#include "platform/InputSeam.h"

#include <GL/glew.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct Colour
{
    int red;
    int green;
    int blue;
};

// Indexed by axis, X first. ColourNear allows 24 either way per channel, so 146 to 194 passes for
// 170 and 0 to 24 for 0.
const Colour cAxisColours[3] = { { 170, 0, 0 }, { 0, 170, 0 }, { 0, 0, 170 } };

} // namespace

// A test calls SetUpPicture first, then Draw once per operation, and looks up the returned pixels
// with ColourNear at points projected with sf.
class GizmoPicture : public ApplicationTest
{
protected:
    // One frame of the gizmo alone on black, read before it is presented.
    std::vector<uint8_t> Draw(GizmoOperation operation, const std::string& name)
    {
        const int width = static_cast<int>(GizmoTestScene::cWidth);
        const int height = static_cast<int>(GizmoTestScene::cHeight);
        ImGuiIO& io = ImGui::GetIO();
        // ImGui::NewFrame reads the display size and time step, so both are set before it.
        io.DisplaySize = ImVec2(GizmoTestScene::cWidth, GizmoTestScene::cHeight);
        io.DeltaTime = 1.0f / 60.0f;
        InputSeam::MoveMouse(5, 5);
        InputSeam::StepFrame();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        Gizmo::StartFrame();
        Gizmo::SetRect(0.0f, 0.0f, GizmoTestScene::cWidth, GizmoTestScene::cHeight);
        scene.Manipulate(operation, GizmoMode::Local);
        // Each Draw overwrites this. The checks on the translate picture use the value the scale
        // picture left, which holds because both frames share one camera and matrix.
        sf = GizmoTesting::ScreenFactor();
        ImGui::Render();
        // Binds the window's own framebuffer for drawing and reading alike, so the glReadPixels
        // below sees what was just rendered.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        glReadBuffer(GL_BACK);
        // Without row padding each row is exactly width * 4 bytes, the stride that the buffer size
        // and ColourNear count on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The bottom row comes first in the buffer, while ImGui's y grows downwards: screen row 0
        // is the last row stored.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Also catches an error left by an earlier GL call, since the flag stays set until it is
        // read.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Written before the caller compares any colour, so a failed check still leaves its
        // picture on disk.
        WriteBmp((screenshotFolder / (name + ".bmp")).string(), width, height, pixels);
        return pixels;
    }

    // Some pixel within two of the point has the colour.
    static bool ColourNear(const std::vector<uint8_t>& pixels, ImVec2 at, Colour colour)
    {
        const int width = static_cast<int>(GizmoTestScene::cWidth);
        const int height = static_cast<int>(GizmoTestScene::cHeight);
        for (int dy = -2; dy <= 2; ++dy)
        {
            for (int dx = -2; dx <= 2; ++dx)
            {
                const int x = static_cast<int>(std::lround(at.x)) + dx;
                const int y = static_cast<int>(std::lround(at.y)) + dy;
                // Neighbours outside the window are skipped to keep the index inside the buffer; a
                // point well outside gives false.
                if (x < 0 || y < 0 || x >= width || y >= height)
                {
                    continue;
                }
                // Rows bottom-up.
                const uint8_t* const p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                if (std::abs(p[0] - colour.red) <= 24 && std::abs(p[1] - colour.green) <= 24
                    && std::abs(p[2] - colour.blue) <= 24)
                {
                    return true;
                }
            }
        }
        return false;
    }

    void SetUpPicture()
    {
        screenshotFolder = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(screenshotFolder);
        StartApplication(Mode::Editor);
        DrainMessages();
        // The gizmo's state is one record for the whole program, so a drag left by an earlier test
        // would otherwise carry over.
        GizmoTesting::Reset();
        SetEvenlyTurned(scene.matrix);
    }

    GizmoTestScene          scene;
    float                   sf = 0.0f;
    std::filesystem::path   screenshotFolder;
};

TEST_F(GizmoPicture, EachOperationShowsTheAxisColoursAtItsHandles)
{
    SetUpPicture();
    const std::vector<uint8_t> translate = Draw(GizmoOperation::Translate, "gizmo_translate");
    const std::vector<uint8_t> scale = Draw(GizmoOperation::Scale, "gizmo_scale");
    for (int i = 0; i < 3; ++i)
    {
        // For i = 1 this is (0, 1, 0), the end of the Y handle. The arrow and the scale knob are
        // both looked for there.
        const ImVec2 end = scene.OnRows(sf, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
        EXPECT_TRUE(ColourNear(translate, end, cAxisColours[i])) << "translate arrow " << i;
        EXPECT_TRUE(ColourNear(scale, end, cAxisColours[i])) << "scale knob " << i;
    }
    // The centre dot is white.
    EXPECT_TRUE(ColourNear(translate, scene.OnRows(sf, 0, 0, 0), { 255, 255, 255 }));

    const std::vector<uint8_t> rotate = Draw(GizmoOperation::Rotate, "gizmo_rotate");
    // Each ring's point nearest the camera: between the other two rows.
    const float half = 0.70710678f;
    // The X ring lies in the plane of rows 1 and 2, hence the 0 for row 0; 0.7071 squared twice
    // adds up to 1, which puts the point on the unit circle.
    EXPECT_TRUE(ColourNear(rotate, scene.OnRows(sf, 0, half, half), cAxisColours[0])) << "X ring";
    EXPECT_TRUE(ColourNear(rotate, scene.OnRows(sf, half, 0, half), cAxisColours[1])) << "Y ring";
    EXPECT_TRUE(ColourNear(rotate, scene.OnRows(sf, half, half, 0), cAxisColours[2])) << "Z ring";
    InputSeam::Clear();
}
