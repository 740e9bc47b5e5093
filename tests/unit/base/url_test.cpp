#include <gtest/gtest.h>

#include <string>

#include "base/url.h"

// What the engine's `new URL()` makes of each input; the pages ring checks
// the same parser against the engine itself on a larger corpus.
namespace ardesia {
namespace {

using namespace std::string_literals;

// The engine's `URL.href` for the input.
struct HrefCase {
  std::string input;
  std::string href;
};

void PrintTo(const HrefCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.input); }

class Serialisation : public ::testing::TestWithParam<HrefCase> {};

TEST_P(Serialisation, IsTheEnginesAndReadsBackUnchanged) {
  const auto& c = GetParam();
  const auto url = parse_url(c.input);
  ASSERT_TRUE(url) << c.input;
  EXPECT_EQ(url->text, c.href) << c.input;
  const auto again = parse_url(url->text);
  ASSERT_TRUE(again) << url->text;
  EXPECT_EQ(again->text, url->text);
}

INSTANTIATE_TEST_SUITE_P(
    TabsNewlinesAndSurroundingSpace, Serialisation,
    ::testing::Values(HrefCase{" \t https://a.example/ \n", "https://a.example/"},
                      HrefCase{"h\tt\nt\rps://a.exa\tmple/p\na\rth", "https://a.example/path"},
                      HrefCase{"https://a.example:4\t43/", "https://a.example/"},
                      HrefCase{"\0\x1f https://a.example/x\x7f \x01"s, "https://a.example/x%7F"},
                      HrefCase{"https://a.example/a b ", "https://a.example/a%20b"},
                      HrefCase{"java\nscript:alert(1)", "javascript:alert(1)"},
                      HrefCase{"data:a\tb\nc", "data:a%09b%0Ac"}, HrefCase{" data:a\tb", "data:ab"},
                      HrefCase{"DATA:a\tb", "data:ab"}));

INSTANTIATE_TEST_SUITE_P(
    Backslashes, Serialisation,
    ::testing::Values(HrefCase{"https:\\\\a.example\\b\\c", "https://a.example/b/c"},
                      HrefCase{"https://evil.example\\@ardesia.example/",
                               "https://evil.example/@ardesia.example/"},
                      HrefCase{"https://a.example/b?c\\d#e\\f", "https://a.example/b?c\\d#e\\f"},
                      HrefCase{"ardesia-app:\\\\avvio\\index.html",
                               "ardesia-app://avvio/index.html"},
                      HrefCase{"foo:\\\\h\\a", "foo:\\\\h\\a"}));

INSTANTIATE_TEST_SUITE_P(
    WebSchemesWithoutTwoSlashes, Serialisation,
    ::testing::Values(HrefCase{"https:ardesia.example", "https://ardesia.example/"},
                      HrefCase{"https:/ardesia.example/x", "https://ardesia.example/x"},
                      HrefCase{"https:////ardesia.example", "https://ardesia.example/"},
                      HrefCase{"HTTPS://ARDESIA.EXAMPLE/X", "https://ardesia.example/X"},
                      HrefCase{"ardesia-app:avvio/index.html", "ardesia-app://avvio/index.html"}));

INSTANTIATE_TEST_SUITE_P(
    Userinfo, Serialisation,
    ::testing::Values(HrefCase{"https://u:p@a.example/", "https://u:p@a.example/"},
                      HrefCase{"https://u:@a.example/", "https://u@a.example/"},
                      HrefCase{"https://:p@a.example/", "https://:p@a.example/"},
                      HrefCase{"https://@a.example/", "https://a.example/"},
                      HrefCase{"https://a@b@c.example/", "https://a%40b@c.example/"},
                      HrefCase{"https://a:b:c@d.example/", "https://a:b%3Ac@d.example/"},
                      HrefCase{"https://a b;='|@c.example/",
                               "https://a%20b%3B%3D%27%7C@c.example/"},
                      HrefCase{"https://\xc3\xa8@c.example/", "https://%C3%A8@c.example/"}));

INSTANTIATE_TEST_SUITE_P(
    Hosts, Serialisation,
    ::testing::Values(HrefCase{"https://A.Example./", "https://a.example./"},
                      HrefCase{"https://%41.example/", "https://a.example/"},
                      HrefCase{"https://a%2Eexample/", "https://a.example/"},
                      HrefCase{"https://a..example/", "https://a..example/"},
                      HrefCase{"https://a b/", "https://a%20b/"},
                      HrefCase{"https://a%20b/", "https://a%20b/"},
                      HrefCase{"https://a!\"$&'()*,=`{|}<>b/",
                               "https://a%21%22%24%26%27%28%29%2A%2C%3D%60%7B%7C%7D%3C%3Eb/"},
                      HrefCase{"https://a%40b%23c/", "https://a%40b%23c/"},
                      HrefCase{"https://a+b-c_d/", "https://a+b-c_d/"},
                      // The engine keeps a leading dot and an encoded space in a host.
                      HrefCase{"https://.a.example/", "https://.a.example/"},
                      HrefCase{"https://..a/", "https://..a/"},
                      HrefCase{"https://%2ea.example/", "https://.a.example/"},
                      HrefCase{"https://%20a.example/", "https://%20a.example/"},
                      HrefCase{"https://a.example%20/", "https://a.example%20/"}));

// The engine takes an ASCII host as written, punycode labels and all, and
// does not check that they decode.
INSTANTIATE_TEST_SUITE_P(
    PunycodeHosts, Serialisation,
    ::testing::Values(HrefCase{"https://xn--caff-8oa.example/", "https://xn--caff-8oa.example/"},
                      HrefCase{"https://a.XN--caff-8OA.example/",
                               "https://a.xn--caff-8oa.example/"},
                      HrefCase{"https://xn--ls8h.la/", "https://xn--ls8h.la/"},
                      HrefCase{"https://xn--/", "https://xn--/"},
                      HrefCase{"https://xn--zz/", "https://xn--zz/"},
                      HrefCase{"https://xn---/", "https://xn---/"},
                      HrefCase{"https://xn--ascii-/", "https://xn--ascii-/"},
                      HrefCase{"https://xn--99999999999/", "https://xn--99999999999/"},
                      HrefCase{"https://xn--ls8h%2Ela/", "https://xn--ls8h.la/"},
                      HrefCase{"https://xn%2D%2Dls8h/", "https://xn--ls8h/"},
                      HrefCase{"ardesia-app://xn--avvio/x", "ardesia-app://xn--avvio/x"}));

INSTANTIATE_TEST_SUITE_P(Ipv4, Serialisation,
                         ::testing::Values(HrefCase{"http://127.1/", "http://127.0.0.1/"},
                                           HrefCase{"http://0x7f.1/", "http://127.0.0.1/"},
                                           HrefCase{"http://0177.0.0.1/", "http://127.0.0.1/"},
                                           HrefCase{"http://2130706433/", "http://127.0.0.1/"},
                                           HrefCase{"http://017700000001/", "http://127.0.0.1/"},
                                           HrefCase{"http://0x7F000001./", "http://127.0.0.1/"},
                                           HrefCase{"http://1.2.65535/", "http://1.2.255.255/"},
                                           HrefCase{"http://0x/", "http://0.0.0.0/"},
                                           HrefCase{"http://4294967295/",
                                                    "http://255.255.255.255/"},
                                           HrefCase{"http://%31%32%37.1/", "http://127.0.0.1/"},
                                           HrefCase{"http://1.2.3.4%20/", "http://1.2.3.4%20/"},
                                           HrefCase{"http://1.2.3.4a/", "http://1.2.3.4a/"}));

INSTANTIATE_TEST_SUITE_P(
    Ipv6, Serialisation,
    ::testing::Values(HrefCase{"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/"},
                      HrefCase{"http://[::]/", "http://[::]/"},
                      HrefCase{"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
                      HrefCase{"http://[1:0:0:2:0:0:3:4]/", "http://[1::2:0:0:3:4]/"},
                      HrefCase{"http://[1:0:2:0:3:0:4:0]/", "http://[1:0:2:0:3:0:4:0]/"},
                      HrefCase{"http://[ABCD:EF01::0001]/", "http://[abcd:ef01::1]/"},
                      HrefCase{"http://[::ffff:127.0.0.1]:81/", "http://[::ffff:7f00:1]:81/"},
                      HrefCase{"http://[::ffff:127.1]/", "http://[::ffff:7f00:1]/"},
                      HrefCase{"http://[::1.2.3.04]/", "http://[::102:304]/"},
                      HrefCase{"http://[::0x12345]/", "http://[::1:2345]/"},
                      HrefCase{"http://[::%31]/", "http://[::1]/"},
                      HrefCase{"http://[1:2:3:4:5:6:1.2.3.4]/", "http://[1:2:3:4:5:6:102:304]/"}));

INSTANTIATE_TEST_SUITE_P(
    Ports, Serialisation,
    ::testing::Values(HrefCase{"http://a.example:80/", "http://a.example/"},
                      HrefCase{"http://a.example:0080/", "http://a.example/"},
                      HrefCase{"https://a.example:80/", "https://a.example:80/"},
                      HrefCase{"https://a.example:443/", "https://a.example/"},
                      HrefCase{"wss://a.example:443/", "wss://a.example/"},
                      HrefCase{"ftp://a.example:21/", "ftp://a.example/"},
                      HrefCase{"http://a.example:65535/", "http://a.example:65535/"},
                      HrefCase{"http://a.example:/", "http://a.example/"},
                      HrefCase{"http://a.example:0/", "http://a.example:0/"}));

INSTANTIATE_TEST_SUITE_P(
    DotSegments, Serialisation,
    ::testing::Values(HrefCase{"https://a.example/a/../b", "https://a.example/b"},
                      HrefCase{"https://a.example/../../b", "https://a.example/b"},
                      HrefCase{"https://a.example/a/%2e%2E/b", "https://a.example/b"},
                      HrefCase{"https://a.example/a/.%2e/b", "https://a.example/b"},
                      HrefCase{"https://a.example/a/%2e/b", "https://a.example/a/b"},
                      HrefCase{"https://a.example/a/..", "https://a.example/"},
                      HrefCase{"https://a.example/a/b/.", "https://a.example/a/b/"},
                      HrefCase{"https://a.example/a/..?x", "https://a.example/?x"},
                      HrefCase{"https://a.example/a\\..\\b", "https://a.example/b"},
                      HrefCase{"https://a.example/.../a%2e", "https://a.example/.../a."},
                      HrefCase{"https://a.example/a%2f..%2fb", "https://a.example/a%2f..%2fb"}));

INSTANTIATE_TEST_SUITE_P(
    PathEncoding, Serialisation,
    ::testing::Values(
        HrefCase{"https://a.example/ \"<>`{}^|", "https://a.example/%20%22%3C%3E%60%7B%7D%5E%7C"},
        HrefCase{"https://a.example/'!$&()*+,;=:@~[]", "https://a.example/'!$&()*+,;=:@~[]"},
        HrefCase{"https://a.example/caff\xc3\xa8", "https://a.example/caff%C3%A8"},
        HrefCase{"https://a.example/%6Fauth2%7e%2D", "https://a.example/oauth2~-"},
        HrefCase{"https://a.example/%2f%3F%c3%a8%zz%", "https://a.example/%2f%3F%c3%a8%zz%"},
        HrefCase{"https://a.example/%%41e", "https://a.example/%25Ae"},
        HrefCase{"https://a.example/%2%41", "https://a.example/%252A"}));

// A "%" that starts no escape stays as written in every part but the host.
INSTANTIATE_TEST_SUITE_P(
    InvalidEscapesKeptAsWritten, Serialisation,
    ::testing::Values(HrefCase{"https://%zz:%g@a.example/", "https://%zz:%g@a.example/"},
                      HrefCase{"https://a.example/%z/%/%2g/..%zz",
                               "https://a.example/%z/%/%2g/..%zz"},
                      HrefCase{"https://a.example/%zz/%2e%2e", "https://a.example/"},
                      HrefCase{"foo:%zz?%zz#%zz", "foo:%zz?%zz#%zz"},
                      HrefCase{"mailto:a%zz@b?c=%zz", "mailto:a%zz@b?c=%zz"},
                      HrefCase{"ardesia-app://avvio/%zz?p=%", "ardesia-app://avvio/%zz?p=%"},
                      HrefCase{"wss://a.example/%E8%zz", "wss://a.example/%E8%zz"}));

INSTANTIATE_TEST_SUITE_P(
    QueryAndFragment, Serialisation,
    ::testing::Values(HrefCase{"https://a.example/?a b'\"<>#c d\"<>`",
                               "https://a.example/?a%20b%27%22%3C%3E#c%20d%22%3C%3E%60"},
                      HrefCase{"https://a.example/?{}|^`\\#{}|^'\\",
                               "https://a.example/?{}|^`\\#{}|^'\\"},
                      HrefCase{"https://a.example/?%zz%41#%41", "https://a.example/?%zz%41#%41"},
                      HrefCase{"foo:x?'\"#'\"", "foo:x?%27%22#'%22"},
                      HrefCase{"https://a.example?#", "https://a.example/?#"}));

// The engine gives no scheme but the web ones an authority: all the rest,
// "//" included, is path.
INSTANTIATE_TEST_SUITE_P(
    OtherSchemesAreAllPath, Serialisation,
    ::testing::Values(HrefCase{"foo://HOST/a/../b c", "foo://HOST/a/../b c"},
                      HrefCase{"ardesia://azione/lettore", "ardesia://azione/lettore"},
                      HrefCase{"ARDESIA://u@h:1/x?y#z", "ardesia://u@h:1/x?y#z"},
                      HrefCase{"tel:+39 06 1234", "tel:+39 06 1234"},
                      HrefCase{"javascript:alert(1)", "javascript:alert(1)"},
                      HrefCase{"data:text/html,<h1>ciao</h1>", "data:text/html,<h1>ciao</h1>"},
                      HrefCase{"data:,caff\xc3\xa8\x7f", "data:,caff%C3%A8%7F"},
                      HrefCase{"blob:https://A.example/1", "blob:https://A.example/1"},
                      HrefCase{"x:..", "x:.."}));

// No fragment: "#" stays in the address or is encoded in the query.
INSTANTIATE_TEST_SUITE_P(
    Mailto, Serialisation,
    ::testing::Values(HrefCase{"MAILTO:Qualcuno@Example.org", "mailto:Qualcuno@Example.org"},
                      HrefCase{"mailto:a b@c#d?e f#g", "mailto:a%20b@c#d?e%20f%23g"},
                      HrefCase{"mailto:a{|}^`@b", "mailto:a%7B%7C%7D^%60@b"}));

// The app scheme reads like https, except that userinfo and port are dropped
// and there is no default port.
INSTANTIATE_TEST_SUITE_P(
    AppScheme, Serialisation,
    ::testing::Values(HrefCase{"ardesia-app://AVVIO/Index.html", "ardesia-app://avvio/Index.html"},
                      HrefCase{"ardesia-app://avvio", "ardesia-app://avvio/"},
                      HrefCase{"ardesia-app://u:p@avvio:8080/x", "ardesia-app://avvio/x"},
                      HrefCase{"ardesia-app://avvio:x/", "ardesia-app://avvio/"},
                      HrefCase{"ardesia-app://av%76io/./a/../b", "ardesia-app://avvio/b"}));

class StrictText : public ::testing::TestWithParam<HrefCase> {};

TEST_P(StrictText, EncodesWhatRfc3986DoesNotAllowAfterTheHost) {
  const auto url = parse_url(GetParam().input);
  ASSERT_TRUE(url) << GetParam().input;
  EXPECT_EQ(strict_text(*url), GetParam().href) << GetParam().input;
}

// The parts the policies compare, kept apart as the engine keeps them.
struct PartsCase {
  std::string input;
  std::string scheme;
  std::string userinfo;
  std::string host;
  std::string port;
  std::string path;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.input); }

class Parts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(Parts, AreSplitWhereTheEngineSplitsThem) {
  const auto& c = GetParam();
  const auto url = parse_url(c.input);
  ASSERT_TRUE(url) << c.input;
  EXPECT_EQ(url->scheme, c.scheme) << c.input;
  EXPECT_EQ(url->userinfo, c.userinfo) << c.input;
  EXPECT_EQ(url->host, c.host) << c.input;
  EXPECT_EQ(url->port, c.port) << c.input;
  EXPECT_EQ(url->path, c.path) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    SiteLookAlikes, Parts,
    ::testing::Values(
        PartsCase{"https://ardesia.example.evil.com", "https", "", "ardesia.example.evil.com", "",
                  "/"},
        PartsCase{"https://evil.com\\@ardesia.example", "https", "", "evil.com", "",
                  "/@ardesia.example"},
        PartsCase{"https://ardesia.example@evil.com", "https", "ardesia.example", "evil.com", "",
                  "/"},
        PartsCase{"https://ardesia.example:443@evil.com/", "https", "ardesia.example:443",
                  "evil.com", "", "/"},
        PartsCase{"https://evil.com#@ardesia.example/", "https", "", "evil.com", "", "/"},
        PartsCase{"https://ardesia.example%40evil.com/", "https", "", "ardesia.example%40evil.com",
                  "", "/"},
        PartsCase{"https://ardesia.example /", "https", "", "ardesia.example%20", "", "/"},
        PartsCase{"https://ardesia.example\t.evil.com/", "https", "", "ardesia.example.evil.com",
                  "", "/"},
        PartsCase{"https://ardesia.example:0443/x", "https", "", "ardesia.example", "", "/x"},
        PartsCase{"https://ardesia.example/%2e%2e/x", "https", "", "ardesia.example", "", "/x"},
        PartsCase{"https://ardesia.example//evil.com", "https", "", "ardesia.example", "",
                  "//evil.com"},
        PartsCase{"https://discord.com/x/../%6Fauth2", "https", "", "discord.com", "", "/oauth2"},
        PartsCase{"foo://ardesia.example/x", "foo", "", "", "", "//ardesia.example/x"},
        PartsCase{"mailto:a@ardesia.example", "mailto", "", "", "", "a@ardesia.example"},
        PartsCase{"ardesia-app://u@avvio:5/index.html?p=/x", "ardesia-app", "", "avvio", "",
                  "/index.html"},
        PartsCase{"ardesia://avvio/x", "ardesia", "", "", "", "//avvio/x"}));

class Refused : public ::testing::TestWithParam<std::string> {};

TEST_P(Refused, AsTheEngineRefusesIt) { EXPECT_FALSE(parse_url(GetParam())) << GetParam(); }

INSTANTIATE_TEST_SUITE_P(RelativeOrEmpty, Refused,
                         ::testing::Values("", " \t", "a.example/x", "/x", "//a.example/x", "?x",
                                           "1http://a/", "ht tp://a/", ":x",
                                           "\xc2\xa0https://a.example/"));

INSTANTIATE_TEST_SUITE_P(MissingHosts, Refused,
                         ::testing::Values("https://", "https:///", "https://?x", "https://@/",
                                           "https://u@", "https://:80/", "https://a@b@c@/",
                                           "ardesia-app://", "ardesia-app:"));

INSTANTIATE_TEST_SUITE_P(ForbiddenHostCharacters, Refused,
                         ::testing::Values("https://a^b/", "https://a~b/", "https://a;b/",
                                           "https://a%25b/", "https://a%00b/", "https://a%3Ab/",
                                           "https://a%2Fb/", "https://a%5Cb/", "https://a%3Fb/",
                                           "https://[a]/", "https://a[b/",
                                           "https://a\x7f"
                                           "b/",
                                           "https://ardesia.example%2Fevil.com/",
                                           "ardesia-app://avvio%2Fx/", "ardesia-app://a;b/"));

INSTANTIATE_TEST_SUITE_P(BadIpv4, Refused,
                         ::testing::Values("http://256.0.0.1/", "http://1.2.3.4.5/",
                                           "http://1.2.65536/", "http://4294967296/", "http://08/",
                                           "http://1.2.3.09/", "http://1..2/", "http://foo.1/",
                                           "http://foo.0x/", "http://a%20.1/",
                                           "http://999999999999999999999999/"));

INSTANTIATE_TEST_SUITE_P(BadIpv6, Refused,
                         ::testing::Values("http://[1:2:3:4:5:6:7:8:9]/", "http://[1::2::3]/",
                                           "http://[:1]/", "http://[1:2:3:4:5:6:7]/",
                                           "http://[::1.2.3.256]/", "http://[1:2:3:4:5:6:7:1.2]/",
                                           "http://[0x1::]/", "http://[::10000]/", "http://[::1/",
                                           "http://[]/", "http://[::1]x/", "https://%5B::1%5D/"));

INSTANTIATE_TEST_SUITE_P(BadPorts, Refused,
                         ::testing::Values("http://a.example:65536/", "http://a.example:-1/",
                                           "http://a.example:1a/", "http://a.example: 1/",
                                           "http://a.example:99999999999999999999/",
                                           "ardesia-app://avvio:1:2/"));

INSTANTIATE_TEST_SUITE_P(NulInWebPaths, Refused,
                         ::testing::Values("https://a.example/x\0y"s, "https://a.example/%00",
                                           "https://a.example/a/.%00./b",
                                           "ardesia-app://avvio/%00"));

// The engine maps these to punycode; we refuse them, so none can pass for the site.
INSTANTIATE_TEST_SUITE_P(HostsThatNeedIdna, Refused,
                         ::testing::Values("https://caff\xc3\xa8.example/",
                                           "https://caff%C3%A8.example/",
                                           "https://xn--caff-8oa.caff\xc3\xa8/",
                                           "https://ardesia\xe3\x80\x82"
                                           "example/",
                                           "https://\xef\xbd\x81rdesia.example/",
                                           "ardesia-app://\xc3\xa0vvio/"));

// Read by the engine by the rules of its system, or around a second URL; no caller takes them.
INSTANTIATE_TEST_SUITE_P(FileAndFilesystem, Refused,
                         ::testing::Values("file:///etc/passwd", "FILE://localhost/x", "file:C:/x",
                                           "filesystem:https://a.example/temporary/x"));

// What the desktop's URL handlers are given: the engine's href, made strict
// RFC 3986 after the host.
INSTANTIATE_TEST_SUITE_P(
    StrictText, StrictText,
    ::testing::Values(HrefCase{"https://a.example/x?f={a}^`#{}|\\",
                               "https://a.example/x?f=%7Ba%7D%5E%60#%7B%7D%7C%5C"},
                      HrefCase{"http://[::1]:81/a[b]", "http://[::1]:81/a%5Bb%5D"},
                      HrefCase{"https://u:p@a.example/%41%zz%2F",
                               "https://u:p@a.example/A%25zz%2F"},
                      HrefCase{"https://a b/?a'b#c#d", "https://a%20b/?a%27b#c%23d"},
                      HrefCase{"mailto:a^b?c#d", "mailto:a%5Eb?c%23d"},
                      HrefCase{"https://a.example/-._~!$&'()*+,;=:@/?/?",
                               "https://a.example/-._~!$&'()*+,;=:@/?/?"}));

TEST(UrlPort, EffectivePortFallsBackToTheSchemesDefault) {
  const struct {
    const char* input;
    int port;
  } cases[] = {{"https://a.example/", 443},       {"https://a.example:443/", 443},
               {"https://a.example:8443/", 8443}, {"http://a.example/", 80},
               {"ws://a.example/", 80},           {"wss://a.example/", 443},
               {"ftp://a.example/", 21},          {"ardesia-app://avvio:5/", 0},
               {"foo://a.example:5/", 0},         {"mailto:a@b", 0}};
  for (const auto& c : cases) {
    const auto url = parse_url(c.input);
    ASSERT_TRUE(url) << c.input;
    EXPECT_EQ(url->effective_port(), c.port) << c.input;
  }
}

TEST(UrlHost, WithinTakesTheDomainAndItsSubDomainsOnly) {
  const struct {
    const char* host;
    const char* domain;
    bool within;
  } cases[] = {{"ardesia.example", "ardesia.example", true},
               {"www.ardesia.example", "ardesia.example", true},
               {"a.b.ardesia.example", "ardesia.example", true},
               {"evilardesia.example", "ardesia.example", false},
               {"ardesia.example.evil.com", "ardesia.example", false},
               {"ardesia.example", "www.ardesia.example", false},
               {"ardesia.example%40evil.com", "ardesia.example", false},
               {"", "", false},
               {"ardesia.example", "", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(host_within(c.host, c.domain), c.within) << c.host << " in " << c.domain;
  }
}

}  // namespace
}  // namespace ardesia
