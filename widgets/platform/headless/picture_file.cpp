#include "widgets/platform/picture_file.h"

#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::platform {

bool SaveWindowPicture(WindowHandle window, const char* path)
{
    if (window == nullptr || path == nullptr || !IsLiveWindow(window))
        return false;
    headless::Pump();
    const headless::Image picture = headless::Screenshot(window);
    return picture.width > 0 && headless::WritePng(picture, path);
}

}  // namespace velmora::platform
