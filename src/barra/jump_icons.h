#pragma once

#include <string_view>

#include "ports/image.h"

namespace ardesia::barra {

// The pictures of the jump-list tasks, installed as icon files in "icone-barra":
// a white sign on the badge's red disc, 32 x 32.
// `icon_file` names the task's file ("giochi.ico", "classifiche.ico",
// "profilo.ico", "notifiche.ico"); any other name gives an empty image.
ports::Image jump_icon(std::string_view icon_file);

}  // namespace ardesia::barra
