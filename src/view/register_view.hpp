// register_view.hpp: the registration function of each kind file of the screen, camera and settings subsystem.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_view(KindRegistry& reg);

void register_cam_pan_finger_kinds(KindRegistry& reg);
void register_camera_dummy_kinds(KindRegistry& reg);
void register_dev_mode_kinds(KindRegistry& reg);
void register_general_settings_kinds(KindRegistry& reg);
void register_moon_kinds(KindRegistry& reg);
void register_set_res_kinds(KindRegistry& reg);
void register_settings_backdrop_kinds(KindRegistry& reg);
void register_stars_kinds(KindRegistry& reg);
void register_zoom_kinds(KindRegistry& reg);

}  // namespace tess
