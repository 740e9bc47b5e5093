#include <gtest/gtest.h>

#include "notifiche/download_notices.h"

namespace ardesia::notifiche {
namespace {

TEST(DownloadNotices, SavedFileOffersItsFolder) {
  const ports::Toast toast =
      download_saved_toast("it.ardesia.desktop", "foto <1>.jpg", "Scaricati");
  EXPECT_EQ(toast.app_id, "it.ardesia.desktop");
  EXPECT_EQ(toast.title, "Download completato");
  EXPECT_EQ(toast.body, "«foto <1>.jpg» è nella cartella Scaricati.");
  ASSERT_EQ(toast.actions.size(), 1u);
  EXPECT_EQ(toast.actions[0].content, "Apri la cartella");
  EXPECT_EQ(toast.actions[0].arguments, kOpenFolderArguments);
  // The site's file name is text, never markup, in the Windows toast.
  EXPECT_NE(toast.xml.find("«foto &lt;1&gt;.jpg»"), std::string::npos);
  EXPECT_NE(toast.xml.find("arguments=\"cartella\""), std::string::npos);
}

TEST(DownloadNotices, FailedAndRefusedSaySoWithoutButtons) {
  // [toast, title, body]
  const std::vector<std::tuple<ports::Toast, std::string, std::string>> cases = {
      {download_failed_toast("id", "a.pdf"), "Download non riuscito",
       "«a.pdf» non è arrivato del tutto. Riprova dal sito."},
      {download_refused_toast("id", "a.pdf", "Scaricati"), "Download non salvato",
       "Non riesco a scrivere nella cartella Scaricati: «a.pdf» non è stato scaricato."},
  };
  for (const auto& [toast, title, body] : cases) {
    SCOPED_TRACE(title);
    EXPECT_EQ(toast.title, title);
    EXPECT_EQ(toast.body, body);
    EXPECT_TRUE(toast.actions.empty());
    EXPECT_FALSE(toast.xml.empty());
  }
}

TEST(DownloadNotices, ProgressTitleShowsTheShareOnlyWhenTheSizeIsKnown) {
  // [received, total, title]
  const std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> cases = {
      {0, 0, "Ardesia — scarico «a.zip»"},
      {10, -1, "Ardesia — scarico «a.zip»"},
      {0, 200, "Ardesia — scarico «a.zip» (0%)"},
      {199, 200, "Ardesia — scarico «a.zip» (99%)"},
      {200, 200, "Ardesia — scarico «a.zip» (100%)"},
      // Sizes past 32 bits do not overflow the share.
      {std::int64_t{3} << 40, std::int64_t{4} << 40, "Ardesia — scarico «a.zip» (75%)"},
  };
  for (const auto& [received, total, title] : cases) {
    EXPECT_EQ(download_progress_title("Ardesia", "a.zip", received, total), title)
        << received << "/" << total;
  }
}

}  // namespace
}  // namespace ardesia::notifiche
