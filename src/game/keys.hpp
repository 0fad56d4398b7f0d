// keys.hpp: the game's key codes, each pressed by an on-screen key region or by the keyboard.
// The platform maps real keys onto these; the game only ever compares against these names.
#pragma once

namespace tess {

inline constexpr int kKeyBack = 8;  // the device's Back key (Escape or Backspace on a keyboard)
inline constexpr int kKeyDialog = 16;  // dialog next / skip / restart (Shift on a keyboard)
inline constexpr int kKeySettingsReset = 19;
inline constexpr int kKeyEndGame = 27;  // in a level: end the game (no single key on a keyboard)
inline constexpr int kKeyAction = 32;  // the action button (space or Enter); presses the focused button
// Arrows, WASD, the D-pad: steering in a level, the focus in menus and dialogs.
inline constexpr int kKeyArrowLeft = 37, kKeyArrowUp = 38, kKeyArrowRight = 39, kKeyArrowDown = 40;
inline constexpr int kKeyGuiSmaller = 33, kKeyGuiLarger = 34;
inline constexpr int kKeyGoals = 65;  // the goals assistant
inline constexpr int kKeyLayoutMode = 68;  // layout mode on and off
inline constexpr int kKeyMenuSettings = 69;
inline constexpr int kKeyLevelPrev = 70, kKeyLevelNext = 71;
inline constexpr int kKeyRealityPrev = 75, kKeyRealityNext = 76;
inline constexpr int kKeyPush = 77;  // the push switch
inline constexpr int kKeyYes = 79, kKeyNo = 80;
inline constexpr int kKeyMenuStart = 81, kKeyMenuLevels = 87;
inline constexpr int kKeyRestart = 82;  // in a level: restart it (Ctrl+R)
inline constexpr int kKeyMenuQuit = 82;  // the same key on the main menu: quit
// A gamepad's restart (the right stick pressed): a code of its own, so on the main menu it quits nothing.
inline constexpr int kKeyPadRestart = 114;
inline constexpr int kKeyBackButton = 84;  // the on-screen back arrow
inline constexpr int kKeyGuiPosDown = 96, kKeyGuiPosUp = 97;
// View shortcuts on the numeric keypad (2, 4, 6, 8).
inline constexpr int kKeyWindowed = 98, kKeyPrevScreen = 100, kKeyNextScreen = 102, kKeyFullScreen = 104;
inline constexpr int kKeySoundFx = 106, kKeyMusic = 111;
inline constexpr int kKeyResUp = 107, kKeyResDown = 109;
inline constexpr int kKeySettingsRestart = 110;

}  // namespace tess
