// The console routines every screen uses: framed windows, the status line, number
// entry with retry, the key waits and the data-set warning.
#pragma once

#include <cstdint>

#include "core/app_state.h"

namespace core {

// Records the start-up text mode and the whole screen's size in the state.
void SaveStartupScreen(Context& ctx);

// The window over columns left to left + width and rows top to top + height, both
// included, made current and cleared. On a monochrome console: a light-grey frame
// around a black inside with white text, whatever colours are asked for.
void OpenWindow(Context& ctx, int left, int top, int width, int height, int background,
                int foreground);

// The two bottom rows of the screen, current and cleared: light (black on light
// grey) or dark (white on black).
void ShowStatusLine(Context& ctx);
void HideStatusLine(Context& ctx);

// The key with a lower-case letter made upper-case: menus and questions take either.
std::uint8_t UpperCase(std::uint8_t key);

// The answer to a (Y/N) question: Y or y is yes, any other key no.
bool IsYes(std::uint8_t key);

// "   **** ENTRY ERROR ****" and the "   Try Again  >" prompt below it.
void ShowEntryError(Context& ctx);

// Reads one typed number by the typed-number rule, retrying after the entry error
// until a number is read.
double ReadNumber(Context& ctx);

// "     Data set is INVALID" and "     Check the Data set for possible entry errors".
void ShowDataSetInvalid(Context& ctx);

// The paging prompt on the status line; the character of the key pressed.
std::uint8_t WaitPageKey(Context& ctx);

// The "Press Any Key" prompt on the status line; leaves it blank and dark.
void WaitAnyKey(Context& ctx);

}  // namespace core
