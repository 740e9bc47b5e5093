#include "notifiche/toast_content.h"

#include <array>

#include "base/package_names.h"
#include "notifiche/text.h"

namespace ardesia::notifiche {
namespace {

constexpr std::string_view kNotificationsPage = "/notifications/";
constexpr std::size_t kCleanIdMax = 80;

struct GroupSound {
  std::string_view group;
  ports::ToastSound sound;
};
constexpr std::array<GroupSound, 4> kGroupSounds{{
    {"menzioni", ports::ToastSound::IM},
    {"ticket", ports::ToastSound::Reminder},
    {"eventi", ports::ToastSound::Reminder},
    {"voti", ports::ToastSound::SMS},
}};

bool is_clean_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

std::vector<ports::ToastAction> toast_actions(const ToastData& data) {
  std::vector<ports::ToastAction> actions{{"Apri", std::string(kOpenArguments)}};
  if (const auto id = clean_id(data.id); !id.empty()) {
    actions.push_back({"Segna come letta", std::string(kMarkReadPrefix) + id});
  }
  if (data.path != kStorePath) actions.push_back({"Tra un'ora", std::string(kSnoozeArguments)});
  return actions;
}

// https://learn.microsoft.com/windows/apps/design/shell/tiles-and-notifications/toast-schema
std::string audio_element(ports::ToastSound sound) {
  switch (sound) {
    case ports::ToastSound::Silent:
      return "<audio silent=\"true\"/>";
    case ports::ToastSound::Default:
      return "";
    case ports::ToastSound::IM:
      return "<audio src=\"ms-winsoundevent:Notification.IM\"/>";
    case ports::ToastSound::Reminder:
      return "<audio src=\"ms-winsoundevent:Notification.Reminder\"/>";
    case ports::ToastSound::SMS:
      return "<audio src=\"ms-winsoundevent:Notification.SMS\"/>";
  }
  return "";
}

}  // namespace

std::string toast_xml(const ports::Toast& toast) {
  std::string xml = "<toast><visual><binding template=\"ToastGeneric\"><text>" +
                    xml_escape(toast.title) + "</text><text>" + xml_escape(toast.body) +
                    "</text></binding></visual>" + audio_element(toast.sound) + "<actions>";
  for (const auto& action : toast.actions) {
    xml += "<action content=\"" + xml_escape(action.content) + "\" arguments=\"" +
           xml_escape(action.arguments) + "\"/>";
  }
  return xml + "</actions></toast>";
}

std::string launch_path(std::string_view path) {
  if (path.starts_with('/') || path == kStorePath) return std::string(path);
  return std::string(kNotificationsPage);
}

std::string clean_id(std::string_view id) {
  std::string clean;
  for (const char c : id) {
    if (clean.size() == kCleanIdMax) break;
    if (is_clean_id_char(c)) clean += c;
  }
  return clean;
}

ports::ToastSound toast_sound(std::string_view group, bool sound_allowed) {
  if (!sound_allowed) return ports::ToastSound::Silent;
  for (const auto& row : kGroupSounds) {
    if (row.group == group) return row.sound;
  }
  return ports::ToastSound::Default;
}

std::string toast_app_id(const std::optional<std::string>& package_family,
                         std::string_view identifier) {
  if (package_family) {
    return *package_family + "!" + std::string(package_names::kApplicationId);
  }
  return std::string(identifier);
}

ports::Toast build_toast(std::string app_id, const ToastData& data, bool sound_allowed) {
  ports::Toast toast;
  toast.app_id = std::move(app_id);
  toast.title = data.title;
  toast.body = data.body;
  toast.sound = toast_sound(data.group, sound_allowed);
  toast.actions = toast_actions(data);
  toast.xml = toast_xml(toast);
  return toast;
}

}  // namespace ardesia::notifiche
