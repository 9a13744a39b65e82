// The graphics screen the plots draw on: straight lines and 8 x 8 pixel texts in the
// pixel coordinates of the detected mode, origin at the top-left corner, y downward.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform::graphics {

// The display drivers built into the program, in the order they are registered.
inline constexpr std::array<std::string_view, 5> kDisplayDrivers{"CGA", "EGA/VGA", "Herc", "AT&T",
                                                                 "PC 3270"};

class Graphics {
 public:
  virtual ~Graphics() = default;

  // Registers one built-in display driver by its name. Empty on success, otherwise
  // the graphics layer's message for the failure.
  virtual std::string registerDriver(std::string_view name) = 0;

  // Enters graphics mode with automatic detection of adapter and mode: the screen is
  // clear, drawing in the highest colour on black, one-pixel lines, clipped to the screen.
  virtual void enterGraphicsMode() = 0;
  virtual int maxX() const = 0;
  virtual int maxY() const = 0;
  virtual void line(int x1, int y1, int x2, int y2) = 0;
  // A text left to right in fixed 8 x 8 characters, top-left corner at (x, y).
  virtual void outTextXY(int x, int y, std::string_view text) = 0;
  // Shows what has been drawn; called once the picture is complete, before the wait
  // for the key that ends it.
  virtual void present() {}
  // Leaves graphics mode and gives back the text screen as it was before.
  virtual void leaveGraphicsMode() = 0;
};

}  // namespace platform::graphics
