#include "aggiornamenti/update_notices.h"

#include <gtest/gtest.h>

namespace ardesia::aggiornamenti {
namespace {

TEST(UpdateNotices, TextsAndWhenTheyAreShown) {
  struct Case {
    UpdateNotice notice;
    const char* title;
    const char* body;  // with version "0.6.0"
    bool scheduled_too;
  };
  const std::vector<Case> cases = {
      {UpdateNotice::CheckFailed, "Controllo non riuscito",
       "Non riesco a controllare gli aggiornamenti: verifica la connessione.", false},
      {UpdateNotice::UpToDate, "Ardesia è aggiornata", "Hai già l'ultima versione (0.6.0).", false},
      {UpdateNotice::Updating, "Ardesia si sta aggiornando",
       "Arriva la versione 0.6.0: l'app si riapre da sola tra poco.", true},
      {UpdateNotice::UpdateFailed, "Aggiornamento non riuscito",
       "Riprova più tardi dal menu dell'icona vicino all'orologio.", false},
      {UpdateNotice::Installing, "Aggiornamento in corso",
       "Sto già installando un aggiornamento: l'app si riapre da sola tra poco.", false},
  };
  for (const auto& c : cases) {
    const auto manual = update_notification(c.notice, true, "0.6.0");
    ASSERT_TRUE(manual) << c.title;
    EXPECT_EQ(manual->title, c.title);
    EXPECT_EQ(manual->body, c.body);
    // Clicking any of them opens the site's home in the main window.
    EXPECT_EQ(manual->path, "/");
    EXPECT_EQ(manual->kind, "aggiornamento");
    EXPECT_EQ(manual->id, "");
    EXPECT_EQ(update_notification(c.notice, false, "0.6.0").has_value(), c.scheduled_too)
        << c.title;
  }
}

TEST(UpdateNotices, StorePromptOpensTheStorePage) {
  const auto prompt = store_prompt_notification();
  EXPECT_EQ(prompt.title, "C'è una nuova versione di Ardesia");
  EXPECT_EQ(prompt.body, "Aggiornala dal Microsoft Store: ci vuole un attimo. Clicca qui.");
  EXPECT_EQ(prompt.path, "store:");
  EXPECT_EQ(prompt.kind, "aggiornamento-store");
  EXPECT_EQ(prompt.id, "");
}

}  // namespace
}  // namespace ardesia::aggiornamenti
