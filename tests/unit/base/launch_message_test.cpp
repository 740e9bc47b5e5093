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
