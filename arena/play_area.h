// The play area is the view less the band the heads-up display takes at its top. The band is
// measured in units of the interface's canvas, hanging from the top of its safe area, so it
// scales and moves with the canvas on screens of any shape; PlayAreaTop turns it into the
// world y of the band's lower edge on the current screen.
#pragma once

namespace render {
class Camera;
}

// World y of the lower edge of a band `hudBand` canvas units deep at the top of the canvas,
// seen through `camera`; the top edge of the view for a band of 0.
float PlayAreaTop(const render::Camera& camera, float hudBand);
