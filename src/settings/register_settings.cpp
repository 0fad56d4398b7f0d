// register_settings.cpp: the kinds of the settings screen and layout mode, one line per kind file.
#include "settings/register_settings.hpp"

namespace tess {

void register_settings(KindRegistry& reg) {
    register_dev_mode_kinds(reg);
    register_set_res_kinds(reg);
    register_settings_backdrop_kinds(reg);
}

}  // namespace tess
