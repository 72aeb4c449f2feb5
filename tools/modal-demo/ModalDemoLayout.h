#pragma once

#include <cstdint>

/** Where the modal demo puts its pieces; the screenshot test checks the same
    places. Logical pixels of the narrow editor window. */
namespace ModalDemoLayout
{
constexpr int windowWidth = 453, windowHeight = 432;

struct Box
{
    int x, y, width, height;
};

constexpr std::uint32_t panelFill = 0xFFE8E4DCu;            // the editor's panel beneath the dialog
constexpr std::uint32_t controlFill = 0xFFD84315u;          // a control beneath the backdrop
constexpr Box control { 30, 330, 120, 60 };

constexpr std::uint32_t backdropColour = 0xEC31487Bu;       // the viewer's backdrop while a dialog shows

constexpr std::uint32_t dialogFill = 0xFFF5F5F5u;
constexpr Box dialog { 76, 116, 300, 200 };                 // in the viewer
constexpr float titleTop = 40.0f, titleHeight = 40.0f;       // the dialog's title line, in the dialog

// The dialog's two buttons, in the dialog; the second one has the keyboard focus.
constexpr Box cancelButton { 40, 130, 100, 30 };
constexpr Box saveButton { 160, 130, 100, 30 };
constexpr std::uint32_t buttonFill = 0xFFCFD8DCu;
constexpr std::uint32_t focusedButtonShade = 0x1A000000u;   // laid over the focused button's face
constexpr std::uint32_t ringColour = 0xFF1565C0u;           // drawn at 0.65 of its alpha
constexpr float ringOutset = 3.0f, ringStrokeWidth = 2.0f;
} // namespace ModalDemoLayout
