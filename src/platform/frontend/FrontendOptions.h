#pragma once
#include <string>

namespace platform {

// How the front end opens its window, drawing context and sound device.
struct FrontendOptions {
  std::string title = "digbridge";
  int width = 540;  // window size in screen points (portrait by default)
  int height = 960;
  bool resizable = true;
  bool highDpi = true;  // draw at the display's full pixel density
  bool vsync = true;    // wait for the display's refresh where the driver can
  bool hidden = false;  // no visible window (screenshots, benchmarks)
  bool audio = true;    // open the sound device and plug it into the world's audio service
  // Folder searched for named textures ("<dir>/<name>.png"); empty: only the built-in ones.
  std::string textureDir;
  // The font the interface is drawn with.
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace platform
