#include "aggiornamenti/update_notices.h"

#include <algorithm>
#include <array>

namespace ardesia::aggiornamenti {
namespace {

struct NoticeText {
  UpdateNotice notice;
  bool manual_only;
  const char* title;
  // The body is prefix + version + suffix; notices without a version have only a prefix.
  const char* body_prefix;
  const char* body_suffix;
};

constexpr std::array<NoticeText, 6> kNotices{{
    {UpdateNotice::CheckFailed, true, "Controllo non riuscito",
     "Non riesco a controllare gli aggiornamenti: verifica la connessione.", nullptr},
    {UpdateNotice::UpToDate, true, "Ardesia è aggiornata", "Hai già l'ultima versione (", ")."},
    {UpdateNotice::Updating, false, "Ardesia si sta aggiornando", "Arriva la versione ",
     ": l'app si riapre da sola tra poco."},
    {UpdateNotice::UpdateFailed, true, "Aggiornamento non riuscito",
     "Riprova più tardi dal menu dell'icona vicino all'orologio.", nullptr},
    {UpdateNotice::DidNotTake, false, "Aggiornamento non riuscito", "La versione ",
     " non si è installata: scarica l'ultima versione dal sito."},
    {UpdateNotice::Installing, true, "Aggiornamento in corso",
     "Sto già installando un aggiornamento: l'app si riapre da sola tra poco.", nullptr},
}};

}  // namespace

std::optional<notifiche::Notification> update_notification(UpdateNotice notice, bool manual,
                                                           const std::string& version) {
  const auto& text = *std::ranges::find(kNotices, notice, &NoticeText::notice);
  if (text.manual_only && !manual) return std::nullopt;
  std::string body = text.body_prefix;
  if (text.body_suffix) body += version + text.body_suffix;
  return notifiche::Notification{text.title, body, "/", "aggiornamento", ""};
}

notifiche::Notification store_prompt_notification() {
  return {"C'è una nuova versione di Ardesia",
          "Aggiornala dal Microsoft Store: ci vuole un attimo. Clicca qui.",
          "store:", "aggiornamento-store", ""};
}

}  // namespace ardesia::aggiornamenti
