/*
 * Translates Qt's keys, modifiers and mouse buttons into the virtual key codes and shift sets that
 * the programs use. Both functions are pure lookups without shared state.
 */
#include "Keys.h"

#include <array>

namespace Platform {

namespace {

struct TKeyMapping {
    int QtKey;
    std::uint16_t Code;
};

// Several Qt keys may share a code: Backtab is Tab with Shift held, and Return and Enter are not
// told apart. The code alone therefore can't be turned back into one Qt key.
constexpr std::array<TKeyMapping, 20> KeyMappings{{
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
}};

constexpr int FunctionKeyCount = 24;

} // namespace

std::uint16_t VirtualKeyOf(int qtKey)
{
    for (const TKeyMapping& mapping : KeyMappings)
        if (mapping.QtKey == qtKey)
            return mapping.Code;
    // Qt numbers digits and capital letters by their ASCII values, which are also their virtual
    // key codes, so A is 65 in both.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<std::uint16_t>(qtKey);
    // Function keys run without gaps in both numberings: F5 is 4 past F1 and gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + FunctionKeyCount)
        return static_cast<std::uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    return 0;
}

// Sets ssDouble in no case, since neither argument tells of a double click; a caller that needs it
// must add it.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState state;
    if (modifiers & Qt::ShiftModifier)
        state.Include(TShiftStateFlag::ssShift);
    if (modifiers & Qt::AltModifier)
        state.Include(TShiftStateFlag::ssAlt);
    if (modifiers & Qt::ControlModifier)
        state.Include(TShiftStateFlag::ssCtrl);
    if (buttons & Qt::LeftButton)
        state.Include(TShiftStateFlag::ssLeft);
    if (buttons & Qt::RightButton)
        state.Include(TShiftStateFlag::ssRight);
    if (buttons & Qt::MiddleButton)
        state.Include(TShiftStateFlag::ssMiddle);
    return state;
}

} // namespace Platform
