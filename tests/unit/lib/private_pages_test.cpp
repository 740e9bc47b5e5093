#include "lib/private_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace ardesia {
namespace {

struct PrivateCase {
  std::string path;
  bool is_private;
};

void expect_all(const std::vector<PrivateCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(is_private_page(c.path), c.is_private) << c.path;
}

TEST(PrivatePage, PrefixesMatchWholeSegments) {
  expect_all({
      {"/tickets", true},
      {"/tickets/12", true},
      {"/tickets?x", true},
      {"/tickets#x", true},
      {"/ticketsx", false},
      {"/forum/tickets", false},
      {"/forum?next=/tickets", false},
      {"/vetrina", false},
      {"/vetrina/mod", true},
      {"/vetrina/mod/3", true},
      {"/vetrina/modifica", false},
      {"/vetrina/mod?x=1", true},
      {"/staff", true},
      {"/dashboard?tab=1", true},
      {"/confessionale/2", true},
      {"/seratafilm", true},
      {"/appelli/", true},
      {"/candidature", true},
      {"/dati", true},
      {"/datio", false},
      {"/personalizza", true},
      {"/notifications", true},
      {"/user/5", true},
      {"/users", false},
      {"/", false},
      {"", false},
      {"/classifiche/", false},
      {"/forum/discussione-1", false},
  });
}

// Each variant a server, a proxy or a router may read as the private page.
TEST(PrivatePage, VariantsOfAPrivatePathArePrivate) {
  expect_all({
      // Repeated and leading separators.
      {"//tickets/12", true},
      {"///tickets", true},
      {"/vetrina//mod/3", true},
      {"tickets/12", true},
      // ASCII case.
      {"/Tickets/12", true},
      {"/TICKETS", true},
      {"/Vetrina/MOD", true},
      // ";" parameters, on the prefix's segments or after them.
      {"/tickets;x/12", true},
      {"/tickets;jsessionid=1", true},
      {"/vetrina;a/mod;b/3", true},
      // Percent-encoded letters, separators and delimiters, once or twice.
      {"/%74ickets/12", true},
      {"/%54ICKETS", true},
      {"/%2ftickets/12", true},
      {"/vetrina%2Fmod/3", true},
      {"/vetrina%2fmod", true},
      {"/tickets%3Fx", true},
      {"/tickets%3bx/12", true},
      {"/tickets%23x", true},
      {"/%2574ickets", true},
      {"/vetrina%252Fmod", true},
      {"/%25%37%34ickets", true},
      // Backslashes as separators.
      {"/\\tickets", true},
      {"\\tickets\\12", true},
      {"/vetrina\\mod", true},
      {"/vetrina%5Cmod", true},
      // Dot segments, plain or encoded, resolved or not.
      {"/./tickets", true},
      {"/forum/../tickets/12", true},
      {"/forum/%2e%2e/tickets", true},
      {"/forum/..%2ftickets", true},
      {"/forum/..\\tickets", true},
      {"/../tickets", true},
      {"/tickets/..", true},
      {"/tickets/12/../..", true},
      {"/forum;x/..;/tickets", true},
      // Whatever ends the path in one reading and not in another.
      {"/x?/../tickets", true},
      {"/x%3F/../tickets", true},
  });
}

TEST(PrivatePage, PathsNoReadingPutsUnderAPrefixStayPublic) {
  expect_all({
      {"/ticket/12", false},
      {"/tickets-x", false},
      {"/tickets.json", false},
      {"/forum/tickets/12", false},
      {"/forum//tickets", false},
      {"/forum/%2Ftickets", false},
      {"/vetrina/mo", false},
      {"/vetrina/%6Dodifica", false},
      {"/forum/.tickets", false},
      {"/%zztickets", false},
      {"/%", false},
      {"/forum?tickets", false},
      {"/forum#/tickets", false},
      {"/forum;/tickets", false},
  });
}

}  // namespace
}  // namespace ardesia
