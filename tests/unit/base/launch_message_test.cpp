#include "base/launch_message.h"

#include <gtest/gtest.h>

#include <string>

namespace ardesia {
namespace {

TEST(LaunchMessage, FrameIsBigEndianLengthThenJsonThatReadsBackWhole) {
  const Launch launch{{"/usr/bin/ardesia", "ardesia://forum/1", "--nascosta", "città \"x\""},
                      "/home/socio"};
  const std::string frame = encode_launch(launch);
  ASSERT_GT(frame.size(), 4u);
  EXPECT_EQ(launch_length(frame), frame.size() - 4);
  EXPECT_EQ(frame.substr(4, 14), "{\"arguments\":[");
  const auto read = decode_launch(std::string_view(frame).substr(4));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->arguments, launch.arguments);
  EXPECT_EQ(read->working_dir, launch.working_dir);
}

TEST(LaunchMessage, LengthReadsAllFourBytes) {
  EXPECT_EQ(launch_length(std::string("\x00\x01\x00\x02", 4)), 0x10002u);
  EXPECT_EQ(launch_length(std::string("\xff\x00\x00\x01", 4)), 0xff000001u);
}

// The header of a frame whose JSON is `length` bytes long.
std::string header_for(std::size_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
          static_cast<char>(length >> 8), static_cast<char>(length)};
}

TEST(LaunchMessage, AServerReadsAFrameAsMuchAsItNeedsAndJudgesItWhole) {
  const Launch launch{{"C:\\ardesia.exe", "ardesia://forum/1"}, "C:\\"};
  const std::string frame = encode_launch(launch);
  const std::string json = frame.substr(4);
  struct Case {
    const char* what;
    std::string received;
    std::size_t missing;
    bool launch;
  };
  const Case cases[] = {
      {"nothing yet", "", 4, false},
      {"part of the header", frame.substr(0, 3), 1, false},
      {"the header", frame.substr(0, 4), json.size(), false},
      {"all but one byte", frame.substr(0, frame.size() - 1), 1, false},
      {"the whole frame", frame, 0, true},
      {"a byte after the frame", frame + "x", 0, false},
      {"an empty frame", header_for(0), 0, false},
      {"the longest frame's header", header_for(kMaxLaunchBytes), kMaxLaunchBytes, false},
      {"a frame over the bound", header_for(kMaxLaunchBytes + 1), 0, false},
      {"a frame that is no launch", header_for(2) + "[]", 0, false},
      {"a frame that is no JSON", header_for(3) + "{{{", 0, false},
  };
  for (const auto& c : cases) {
    const auto reading = read_launch_frame(c.received);
    EXPECT_EQ(reading.missing, c.missing) << c.what;
    ASSERT_EQ(reading.launch.has_value(), c.launch) << c.what;
    if (c.launch) {
      EXPECT_EQ(reading.launch->arguments, launch.arguments);
      EXPECT_EQ(reading.launch->working_dir, launch.working_dir);
    }
  }
}

TEST(LaunchMessage, OnlyTheExactShapeIsTaken) {
  for (const char* json : {
           "",
           "[]",
           "{\"arguments\":[\"a\"]}",
           "{\"arguments\":[\"a\"],\"working_dir\":\"/\",\"extra\":1}",
           "{\"arguments\":\"a\",\"working_dir\":\"/\"}",
           "{\"arguments\":[\"a\",1],\"working_dir\":\"/\"}",
           "{\"arguments\":[\"a\"],\"working_dir\":null}",
           "{\"arguments\":[\"a\"],\"working_dir\":\"/\"",
       }) {
    EXPECT_FALSE(decode_launch(json)) << json;
  }
  EXPECT_TRUE(decode_launch("{\"working_dir\":\"/\",\"arguments\":[]}"));
}

TEST(LaunchMessage, TextThatIsNotUtf8IsRepairedNotRefused) {
  const auto read =
      decode_launch(std::string_view(encode_launch({{"ardesia", "bad \xff byte"}, "/"})).substr(4));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->arguments[1], "bad \xef\xbf\xbd byte");
}

}  // namespace
}  // namespace ardesia
