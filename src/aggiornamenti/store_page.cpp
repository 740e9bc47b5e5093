#include "aggiornamenti/store_page.h"

#include "lib/app.h"

namespace ardesia::aggiornamenti {

void open_store_page(App& app) {
  app.ports.opener.open_url("ms-windows-store://pdp/?productid=" + app.config.store_product_id);
}

}  // namespace ardesia::aggiornamenti
