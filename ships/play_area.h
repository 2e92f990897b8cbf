// The play area is the view less the band the heads-up display takes at its top. The band is
// measured in units of the interface's 1080x1920 reference canvas, so it scales and moves with
// the canvas (which is letterboxed on screens of another shape); PlayAreaTop turns it into the
// world y of the band's lower edge on the current screen.
#pragma once

namespace render {
class Camera;
}

// World y of the lower edge of a band `hudBand` canvas units deep at the top of the canvas,
// seen through `camera`; the top edge of the view for a band of 0.
float PlayAreaTop(const render::Camera& camera, float hudBand);
