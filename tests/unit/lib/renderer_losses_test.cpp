#include "lib/renderer_losses.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/url.h"
#include "base/url_encoding.h"

namespace ardesia {
namespace {

using Answer = RendererLossAnswer;

struct LossCase {
  const char* what;
  std::vector<std::int64_t> losses_ms;  // monotonic times of the losses
  std::vector<Answer> answers;
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.what; }

class RendererLossRule : public ::testing::TestWithParam<LossCase> {};

TEST_P(RendererLossRule, ReloadsUntilLossesComeTooFast) {
  const auto& c = GetParam();
  RendererLosses losses;
  std::vector<Answer> answers;
  for (const auto at : c.losses_ms) answers.push_back(losses.lost(at));
  EXPECT_EQ(answers, c.answers) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererLossRule,
    ::testing::Values(LossCase{"one loss", {1'000}, {Answer::Reload}},
                      LossCase{
                          "two within a minute", {1'000, 2'000}, {Answer::Reload, Answer::Reload}},
                      LossCase{"the third within a minute offers the retry page",
                               {1'000, 2'000, 60'999},
                               {Answer::Reload, Answer::Reload, Answer::OfferRetry}},
                      LossCase{"the first has aged out a minute later",
                               {1'000, 2'000, 61'000},
                               {Answer::Reload, Answer::Reload, Answer::Reload}},
                      LossCase{"after the retry page the count starts again",
                               {0, 10, 20, 30, 40, 50},
                               {Answer::Reload, Answer::Reload, Answer::OfferRetry, Answer::Reload,
                                Answer::Reload, Answer::OfferRetry}},
                      LossCase{"a loss every half minute keeps reloading",
                               {0, 30'000, 60'000, 90'000, 120'000},
                               {Answer::Reload, Answer::Reload, Answer::Reload, Answer::Reload,
                                Answer::Reload}}));

// The retry page is a data: address the engine reads as we do, with its one
// link to the address the shell takes as the retry, and nothing that runs.
TEST(RetryPage, IsAnInertDataPageWhoseButtonIsTheRetry) {
  const std::string address = retry_page_url();
  const auto url = parse_url(address);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "data");
  const std::string page = url_parts::percent_decode(address.substr(address.find(',') + 1));
  EXPECT_NE(page.find("Riprova"), std::string::npos);
  EXPECT_NE(page.find("href=\"https://riprova.invalid/\""), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find(" on"), std::string::npos) << "no event handler attributes";
  EXPECT_TRUE(is_retry_request("https://riprova.invalid/"));
  EXPECT_FALSE(is_retry_request("https://riprova.invalid/x"));
  EXPECT_FALSE(is_retry_request(address));
}

}  // namespace
}  // namespace ardesia
