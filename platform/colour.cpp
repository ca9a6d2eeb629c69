#include "platform/colour.h"

namespace platform {

// The classic Windows scheme, for the indexes the editor uses.
Colour classicSystemColour(int index)
{
    switch (index) {
    case 5: return rgb(255, 255, 255);   // window
    case 8: return rgb(0, 0, 0);         // window text
    case 13: return rgb(0, 0, 128);      // highlight
    case 14: return rgb(255, 255, 255);  // highlight text
    case 15: return rgb(192, 192, 192);  // button face
    case 16: return rgb(128, 128, 128);  // button shadow (dark)
    case 18: return rgb(0, 0, 0);        // button text
    case 20: return rgb(255, 255, 255);  // button highlight (light)
    case 21: return rgb(0, 0, 0);        // 3-D dark shadow
    case 22: return rgb(192, 192, 192);  // 3-D light (midlight)
    default: return rgb(192, 192, 192);
    }
}

} // namespace platform
