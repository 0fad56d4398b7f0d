// register_settings.hpp: the registration function of each kind file of the settings screen and layout mode.
#pragma once

namespace tess {
class KindRegistry;

// Every kind of the subsystem, one call per kind file.
void register_settings(KindRegistry& reg);

void register_dev_mode_kinds(KindRegistry& reg);
void register_set_res_kinds(KindRegistry& reg);
void register_settings_backdrop_kinds(KindRegistry& reg);

}  // namespace tess
