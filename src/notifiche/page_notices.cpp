#include "notifiche/page_notices.h"

#include "notifiche/toast_content.h"

namespace ardesia::notifiche {

ports::Toast page_reloaded_toast(std::string app_id) {
  ports::Toast toast;
  toast.app_id = std::move(app_id);
  toast.title = "Pagina ricaricata";
  toast.body = "La pagina si era interrotta e l'ho caricata di nuovo.";
  toast.xml = toast_xml(toast);
  return toast;
}

}  // namespace ardesia::notifiche
