#include "notifiche/download_notices.h"

#include "notifiche/toast_content.h"

namespace ardesia::notifiche {
namespace {

ports::Toast notice(std::string app_id, std::string title, std::string body,
                    std::vector<ports::ToastAction> actions) {
  ports::Toast toast;
  toast.app_id = std::move(app_id);
  toast.title = std::move(title);
  toast.body = std::move(body);
  toast.actions = std::move(actions);
  toast.xml = toast_xml(toast);
  return toast;
}

std::string quoted(std::string_view file_name) { return "«" + std::string(file_name) + "»"; }

}  // namespace

ports::Toast download_saved_toast(std::string app_id, std::string_view file_name,
                                  std::string_view folder_name) {
  return notice(std::move(app_id), "Download completato",
                quoted(file_name) + " è nella cartella " + std::string(folder_name) + ".",
                {{"Apri la cartella", std::string(kOpenFolderArguments)}});
}

ports::Toast download_failed_toast(std::string app_id, std::string_view file_name) {
  return notice(std::move(app_id), "Download non riuscito",
                quoted(file_name) + " non è arrivato del tutto. Riprova dal sito.", {});
}

ports::Toast download_refused_toast(std::string app_id, std::string_view file_name,
                                    std::string_view folder) {
  return notice(std::move(app_id), "Download non salvato",
                "Non riesco a scrivere nella cartella " + std::string(folder) + ": " +
                    quoted(file_name) + " non è stato scaricato.",
                {});
}

std::string download_progress_title(std::string_view base, std::string_view file_name,
                                    std::int64_t received, std::int64_t total) {
  std::string title = std::string(base) + " — scarico " + quoted(file_name);
  if (total > 0) title += " (" + std::to_string(received * 100 / total) + "%)";
  return title;
}

}  // namespace ardesia::notifiche
