// register_view.cpp: the kinds of the screen and camera subsystem, one line per kind file.
#include "view/register_view.hpp"

namespace tess {

void register_view(KindRegistry& reg) {
    register_general_settings_kinds(reg);
    register_zoom_kinds(reg);
    register_camera_dummy_kinds(reg);
    register_stars_kinds(reg);
    register_moon_kinds(reg);
    register_cam_pan_finger_kinds(reg);
}

}  // namespace tess
