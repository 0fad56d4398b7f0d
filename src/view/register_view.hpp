// register_view.hpp: the registration function of each kind file of the screen and camera subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_view(KindRegistry& reg);

void register_cam_pan_finger_kinds(KindRegistry& reg);
void register_camera_dummy_kinds(KindRegistry& reg);
void register_general_settings_kinds(KindRegistry& reg);
void register_moon_kinds(KindRegistry& reg);
void register_stars_kinds(KindRegistry& reg);
void register_zoom_kinds(KindRegistry& reg);

}  // namespace tess
