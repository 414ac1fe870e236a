// Turning a picture stored as a camera held it into the upright picture.
#pragma once

#include "Bitmap32.h"

// `image` made upright from pixels stored in the way `orientation` names,
// 1 to 8 as EXIF numbers them. For a W x H stored picture, (x, y) goes to:
// 1 (x, y); 2 (W-1-x, y); 3 (W-1-x, H-1-y); 4 (x, H-1-y); and, in an
// H x W picture, 5 (y, x); 6 (H-1-y, x); 7 (H-1-y, W-1-x); 8 (y, W-1-x).
// Other values leave the image as it is.
void MakeUpright(TBitmap32& image, int orientation);
