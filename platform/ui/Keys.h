/*
 * Declares the key codes, shift flags and mouse buttons in which input is described, with the
 * functions that derive them from Qt's values.
 */
#pragma once

#include "SetOf.h"

#include <QKeyEvent>

#include <cstdint>

namespace Platform {

/// Virtual key codes as the programs use them.
constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_SHIFT = 16;
constexpr std::uint16_t VK_CONTROL = 17;
// The Alt key, under its virtual key name.
constexpr std::uint16_t VK_MENU = 18;
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;
constexpr std::uint16_t VK_PRIOR = 33;
constexpr std::uint16_t VK_NEXT = 34;
constexpr std::uint16_t VK_END = 35;
constexpr std::uint16_t VK_HOME = 36;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_INSERT = 45;
constexpr std::uint16_t VK_DELETE = 46;
// The other function keys have no constants and are counted from this one, so F2 is 113 and F24 is
// 135.
constexpr std::uint16_t VK_F1 = 112;

// A set of these holds modifier keys and mouse buttons together, so one value describes what was
// held down during an event.
enum class TShiftStateFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag, std::uint8_t>;

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

/// The virtual key code of a Qt key; 0 for keys without one.
std::uint16_t VirtualKeyOf(int qtKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

} // namespace Platform
